#include "app/autopilot/mission_play.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

#include "app/autopilot/combat_play.h"
#include "content/names.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/kits/car_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/combat/aim.h"
#include "game/combat/combat_links.h"
#include "game/combat/game_controller.h"
#include "game/combat/health_pack.h"
#include "game/combat/mission_markers.h"
#include "game/combat/mouse_look.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"
#include "game/combat/weapon_input.h"
#include "game/firetruck/arrow.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/control.h"

namespace firecity::app {
namespace {

constexpr int kFromMission = 4;         // the missions come once this fire mission has begun
constexpr float kAtStart = 25.0f;       // m from the start: near enough to walk to the markers
constexpr float kVanReach = 4.0f;       // m from the van's middle: inside the reach of GET IN (CarPicker)
constexpr float kEngineReach = 6.0f;    // m from the fire engine's middle: beside it
constexpr float kClearOfVan = 7.0f;     // m: beyond the van's reach, GET IN takes the fire engine
constexpr float kDeliverSpeed = 35.0f;  // km/h along the street
constexpr float kBeside = 4.0f;         // m along the street from the bay: beside it
constexpr float kCreep = 6.0f;          // km/h into the bay
constexpr float kLineAhead = 12.0f;     // m ahead along the street's line it steers for
constexpr int kStuckFrames = 90;        // pushing without moving this long: stuck
constexpr int kBackingFrames = 60;      // then backing off this long
constexpr float kSight = 45.0f;         // m: a cop this near and in sight is fought (they shoot from 40 m)
constexpr float kGrenadeFrom = 12.0f;   // m: a cop this far off or more gets a grenade
constexpr float kHurt = 0.5f;           // share of full health: below it a health pack is fetched
constexpr float kBotMiddle = 0.1f;      // m above a cop's transform, which stands at its chest
constexpr float kHoldReach = 3.0f;      // m from where it holds out
constexpr float kHoldLeash = 10.0f;     // m: further off than this it walks back before fighting on
constexpr float kPackReach = 25.0f;     // m: health packs this near where it holds out are fetched
constexpr float kScratched = 0.85f;     // share of full health: below it a pack close by is taken
constexpr float kPackClose = 12.0f;     // m from the firefighter: close by
constexpr float kTurnToWalk = 25.0f;    // degrees: more off than this it turns on the spot
// What the way to the markers and the walks between them cost on the fire mission's clock: the
// streets are about half as long again as the straight line, driven at about 25 km/h with the
// crossings and traffic, and the walks take about a minute.
constexpr float kRoundabout = 1.5f;
constexpr float kErrandSpeed = 7.0f;     // m/s
constexpr float kOnFootBetween = 60.0f;  // s
constexpr int kSidestepFrames = 90;      // frames a sidestep for a clear shot goes one way
constexpr int kLauncher = 6;
// The guns it fights with, best first while they have shots: the rifle fells a cop in two hits.
constexpr int kGuns[] = {2, 3, 5, 1, 0};
constexpr int kRestockSlot = 2;  // the rifle's magazines, the most damage for the money
constexpr int kRestock = 4;      // magazines a visit, while the money lasts
constexpr int kRestockPrice = 150;
constexpr int kFrames = 60;  // a second of frames
// Each step gives up after this long.
constexpr int kWalkFrames = 60 * kFrames;
constexpr int kDriveFrames = 60 * kFrames;
constexpr int kSurviveFrames = 200 * kFrames;
constexpr int kDestroyFrames = 300 * kFrames;

const char* const kKindName[] = {"deliver the van", "survive", "kill fifteen cops"};

std::array<bool, 3> won{};
bool roundOver = false;
bool noCopsSaid = false;
const bool registered = fc::Statics::OnReset([] { MissionPlay::ResetRun(); });

bool Shown(const fc::Ref<fc::GameObject>& go) {
    return Hands::Shown(go);
}

}  // namespace

void MissionPlay::ResetRun() {
    won = {};
    roundOver = false;
    noCopsSaid = false;
}

void MissionPlay::Start() {
    control_ = fc::FindObjectOfType<Control>();
    gc_ = fc::FindObjectOfType<GameController>();
    start_ = fc::GameObject::Find("PlayerStart");
    if (roundOver || !control_ || !gc_ || !gc_->player || !start_) phase_ = Phase::Done;
}

bool MissionPlay::busy() const {
    return phase_ != Phase::Wait && phase_ != Phase::Errand && phase_ != Phase::Done;
}

std::optional<fc::Vector3> MissionPlay::Errand() const {
    if (phase_ != Phase::Errand || !start_) return std::nullopt;
    return start_->transform().position();
}

void MissionPlay::Arrived() {
    if (phase_ == Phase::Errand) To(Phase::GetOut);
}

void MissionPlay::To(Phase next) {
    StopHands();
    phase_ = next;
    phaseFrames_ = 0;
}

bool MissionPlay::TimedOut(int frames, const char* what) {
    if (++phaseFrames_ < frames) return false;
    Say(std::string("autopilot: combat mission ") + kKindName[kind_] + ": " + what + ", gave up");
    won[kind_] = true;  // not again this run
    To(Phase::Back);
    return true;
}

void MissionPlay::StopHands() {
    for (const char* axis : {Axes::WalkX, Axes::WalkY, MouseLook::kLookX, MouseLook::kLookY}) hands().Axis(axis, 0);
    hands().Button(WeaponInput::kFire, false);
    hands().StopDriving();
}

void MissionPlay::Press(const std::string& button) {
    pressed_ = button;
    pressedFrames_ = 0;
    hands().Button(pressed_.c_str(), true);
}

MissionMarker* MissionPlay::MarkerOf(Kind kind) const {
    switch (kind) {
        case kDeliver:
            return fc::FindObjectOfType<MissionDeliver>();
        case kSurvive:
            return fc::FindObjectOfType<MissionSurvive>();
        default:
            return fc::FindObjectOfType<missiondestroy>();
    }
}

bool MissionPlay::NextMission() {
    for (int k = 0; k < kKinds; ++k) {
        if (won[static_cast<size_t>(k)]) continue;
        if (k == kDestroy && gc_->bot.empty()) {
            if (!noCopsSaid) Say("autopilot: combat mission kill fifteen cops: no cops in this town, left alone");
            noCopsSaid = true;
            continue;
        }
        if (MarkerOf(static_cast<Kind>(k)) == nullptr) continue;
        kind_ = static_cast<Kind>(k);
        return true;
    }
    return false;
}

bool MissionPlay::GoalRunning() const {
    const PlayerController* pc = gc_->playerController.get();
    if (pc == nullptr) return false;
    return kind_ == kSurvive ? pc->missionFlag_Timer : pc->missionFlag_Kills;
}

void MissionPlay::Won(const std::string& what) {
    won[kind_] = true;
    const PlayerController* pc = gc_->playerController.get();
    Say("autopilot: combat mission won: " + what + ", $" + std::to_string(pc != nullptr ? pc->money : 0));
}

bool MissionPlay::EyeView() const {
    const Control& control = *control_;
    return control.my_camera && control.View.size() > 6 && control.View[6] &&
           control.my_camera->target.get() == &control.View[6]->transform();
}

bool MissionPlay::WalkTo(fc::Vector3 point, float reach) {
    const fc::Transform& body = *gc_->player;
    fc::Vector3 to = point - body.position();
    to.y = 0;
    if (to.magnitude() <= reach) {
        hands().Axis(Axes::WalkY, 0);
        hands().Axis(MouseLook::kLookX, 0);
        return true;
    }
    fc::Vector3 ahead = body.forward();
    ahead.y = 0;
    const float angle = fc::Vector3::SignedAngle(ahead, to, fc::Vector3::up());
    hands().Axis(MouseLook::kLookX, fc::Mathf::Clamp(angle / 3.0f, -1.0f, 1.0f));
    hands().Axis(MouseLook::kLookY, 0);
    hands().Axis(Axes::WalkY, std::fabs(angle) < kTurnToWalk ? 1.0f : 0.0f);
    return false;
}

bool MissionPlay::WalkAway(fc::Vector3 point) {
    const fc::Vector3 here = gc_->player->position();
    fc::Vector3 away = here - point;
    away.y = 0;
    if (away.magnitude() > kClearOfVan) return true;
    if (away.sqrMagnitude() < 1e-4f) away = {0, 0, -1};
    WalkTo(here + away.normalized() * 10.0f, 0.0f);
    return false;
}

bool MissionPlay::InSight(const fc::GameObject& cop) const {
    const auto* look = gc_->player->GetComponent<MouseLook>();
    const fc::Vector3 eye = look != nullptr && look->trY ? look->trY->position() : gc_->player->position();
    const fc::Vector3 at = cop.transform().position() + fc::Vector3{0, kBotMiddle, 0};
    const float d = fc::Vector3::Distance(eye, at);
    fc::RaycastHit hit;
    // Trigger zones (a cop's own, a marker's) hide nothing.
    if (!fc::Physics::Raycast(eye, (at - eye).normalized(), hit, d, fc::Physics::DefaultRaycastLayers,
                              fc::QueryTriggerInteraction::Ignore))
        return true;
    return hit.distance >= d - 0.6f || (hit.transform != nullptr && hit.transform->IsChildOf(&cop.transform()));
}

fc::GameObject* MissionPlay::NearestBot(float range, bool inSight) const {
    const fc::Vector3 here = gc_->player->position();
    fc::GameObject* best = nullptr;
    float bestDistance = range;
    for (BotBrain* brain : fc::FindObjectsOfType<BotBrain>()) {
        auto* c = dynamic_cast<fc::Component*>(brain);
        if (c == nullptr || !brain->botActive()) continue;
        const float d = fc::Vector3::Distance(c->transform().position(), here);
        if (d >= bestDistance || (inSight && !InSight(c->gameObject()))) continue;
        bestDistance = d;
        best = &c->gameObject();
    }
    return best;
}

fc::GameObject* MissionPlay::NearestHealthPack(fc::Vector3 around, float range) const {
    fc::GameObject* best = nullptr;
    float bestDistance = range;
    for (HealthPack* pack : fc::FindObjectsOfType<HealthPack>()) {
        const float d = fc::Vector3::Distance(pack->transform().position(), around);
        if (d >= bestDistance) continue;
        bestDistance = d;
        best = &pack->gameObject();
    }
    return best;
}

bool MissionPlay::ChangeWeapon(const WeaponController& holder) {
    auto shots = [&holder](int slot) {
        const Weapon* w = holder.At(slot);
        return w != nullptr && (w->bulletsInMag > 0 || w->bulletsMag > 0);
    };
    const int current = holder.currentWeaponId;
    const bool currentIsAGun = std::find(std::begin(kGuns), std::end(kGuns), current) != std::end(kGuns);
    if (currentIsAGun && shots(current)) return false;
    for (const int slot : kGuns) {
        if (!shots(slot)) continue;
        if (slot == current) return false;
        Press(WeaponInput::WeaponButton(slot));
        return true;
    }
    // Every gun empty: magazines from the shop while the money lasts (B, as a player would).
    const PlayerController* pc = gc_->playerController.get();
    if (combat == nullptr || pc == nullptr || pc->money < kRestockPrice || shopWait_ > 0) return false;
    shopWait_ = 5 * kFrames;
    combat->BuyOnNextVisit(std::vector<int>(kRestock, kRestockSlot));
    if (hands().ClickIfShown(Names::CombatShopButton)) Say("autopilot: combat mission: out of shots, to the shop");
    return true;
}

bool MissionPlay::ShotReaches(const Weapon& gun, const fc::GameObject& cop) const {
    // The gun turns its shot to the nearest bot or car its aim sensor holds, else it shoots straight.
    fc::Vector3 at = cop.transform().position() + fc::Vector3{0, kBotMiddle, 0};
    const fc::Vector3 from = gun.transform().position();
    if (gun.sanar) {
        const fc::Vector3 sensor = gun.sanar->transform().position();
        const fc::GameObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const auto& other : gun.sanar->enemy) {
            if (!other) continue;
            const float d = (other->transform().position() - sensor).sqrMagnitude();
            if (d < best) {
                best = d;
                nearest = other.get();
            }
        }
        if (nearest != nullptr && nearest != &cop) return false;
        if (nearest != nullptr) at = nearest->transform().position();
    }
    // The shot stops at the first thing along it that it strikes.
    const fc::Vector3 way = (at - from).normalized();
    const fc::LookOnly lookOnly;
    fc::RaycastHit hit;
    if (!Weapon::ShotLine(from + way * 0.25f, way, hit) || hit.transform == nullptr) return false;
    return hit.transform == &cop.transform() || hit.transform->IsChildOf(&cop.transform());
}

bool MissionPlay::Fight() {
    fc::GameObject* cop = NearestBot(kSight, true);
    WeaponController* holder = gc_->playerWeapons.get();
    if (cop == nullptr || holder == nullptr) {
        hands().Button(WeaponInput::kFire, false);
        hands().Axis(Axes::WalkX, 0);
        return false;
    }
    hands().Axis(Axes::WalkY, 0);
    // In sight but the shots would not reach it (something between, a car nearer the gun's aim):
    // a step to the side, and again the other way after a while, as a player finds a clear line.
    const Weapon* inHand = holder->Current();
    const bool blocked = inHand != nullptr && inHand->weaponType == 1 && !ShotReaches(*inHand, *cop);
    if (blocked) {
        if (++sidestepFrames_ > kSidestepFrames) {
            sidestepFrames_ = 0;
            sidestep_ = -sidestep_;
        }
        hands().Axis(Axes::WalkX, sidestep_);
    } else {
        hands().Axis(Axes::WalkX, 0);
    }
    const fc::Vector3 at = cop->transform().position() + fc::Vector3{0, kBotMiddle, 0};
    const bool aimed = AimLook(hands(), *gc_, at);
    if (ChangeWeapon(*holder)) return true;
    Weapon* gun = holder->Current();
    if (gun != nullptr && gun->bulletsInMag <= 0 && gun->bulletsMag > 0 && !gun->recharging) {
        hands().Button(WeaponInput::kFire, false);
        Press(WeaponInput::kReload);
        return true;
    }
    const float distance = fc::Vector3::Distance(at, gc_->player->position());
    const Weapon* launcher = holder->At(kLauncher);
    if (aimed && distance >= kGrenadeFrom && launcher != nullptr && launcher->bulletsInMag > 0 && grenadeWait_ <= 0) {
        hands().Button(WeaponInput::kFire, false);
        Press(WeaponInput::kGrenade);
        grenadeWait_ = 3 * kFrames;
        return true;
    }
    hands().Button(WeaponInput::kFire, aimed && !blocked);
    return true;
}

void MissionPlay::Update() {
    if (!control_ || !gc_ || !gc_->player || phase_ == Phase::Done) return;
    Control& control = *control_;
    if (phase_ == Phase::Wait) {
        const bool due =
            control.lvlcount >= kFromMission && (CombatPlay::RoundPlayed() || control.lvlcount > kFromMission);
        if (due && control.caronot && !control.Pause && fc::Time::timeScale() > 0.0f) {
            // The fire mission's clock runs on the way to the markers and between them (it stops only
            // while a combat mission runs): with too little of it left, the fires come first and the
            // markers wait for a later start, or for the engine passing nearer.
            const float away = fc::Vector3::Distance(control.car_transform->position(), start_->transform().position());
            if (control.time < away * kRoundabout / kErrandSpeed + kOnFootBetween) {
                if (control.lvlcount != postponedIn_)
                    Say("autopilot: combat missions: too little time left in mission " +
                        std::to_string(control.lvlcount) + ", the fires first");
                postponedIn_ = control.lvlcount;
                return;
            }
            if (!NextMission()) {
                roundOver = true;
                To(Phase::Done);
                return;
            }
            Say("autopilot: combat missions: back to the start for the mission markers");
            const float d = fc::Vector3::Distance(control.car_transform->position(), start_->transform().position());
            To(d > kAtStart ? Phase::Errand : Phase::GetOut);
        }
        return;
    }
    if (phase_ == Phase::Errand) return;
    if (hands().Waiting()) return;
    // The game paused (a panel, the shop, a lost life): hands off until it plays again.
    if (control.Pause || fc::Time::timeScale() <= 0.0f) {
        StopHands();
        return;
    }
    if (!pressed_.empty()) {
        if (++pressedFrames_ < 2) return;
        hands().Button(pressed_.c_str(), false);
        pressed_.clear();
        return;
    }
    if (grenadeWait_ > 0) --grenadeWait_;
    if (shopWait_ > 0) --shopWait_;
    PlayerController* pc = gc_->playerController.get();
    if (std::getenv("FC_AUTOPILOT_TRACE") != nullptr && fc::Time::frameCount() % 60 == 0) {
        const fc::Vector3 p = gc_->player->position();
        const fc::GameObject* cop = NearestBot(kSight, false);
        Say("trace missions phase " + std::to_string(static_cast<int>(phase_)) + " kind " + std::to_string(kind_) +
            " body " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) +
            (vehicle_
                 ? " vehicle " + std::to_string(vehicle_->position().x) + "," + std::to_string(vehicle_->position().z)
                 : std::string()) +
            " kills " + std::to_string(pc != nullptr ? pc->mission_Kills : -1) + " health " +
            std::to_string(pc != nullptr && pc->player ? pc->player->health : -1) + " cops " +
            std::to_string(fc::FindObjectsOfType<BotBrain>().size()) +
            (cop != nullptr ? " nearest " + std::to_string(fc::Vector3::Distance(cop->transform().position(), p))
                            : std::string()));
    }
    switch (phase_) {
        case Phase::GetOut:
            if (!control.caronot) {
                camPresses_ = 0;
                To(Phase::ToMarker);
                return;
            }
            if (Shown(control.by_auto_btn)) hands().Click(*control.by_auto_btn);
            hands().Wait(4);
            TimedOut(5 * kFrames, "could not get out");
            return;
        case Phase::ToMarker: {
            // On foot it looks through the firefighter's eyes, as a player walking does (CAM).
            if (!EyeView() && camPresses_ < 3) {
                ++camPresses_;
                hands().ClickIfShown(Names::CamButton);
                hands().Wait(4);
                return;
            }
            if (control.mission) {
                // On the way it may have walked through another marker's ring: that mission is the one
                // that began, and the one played.
                if (const PlayerController* pc = gc_->playerController.get(); pc != nullptr)
                    kind_ = pc->missionFlag_Timer ? kSurvive : pc->missionFlag_Kills ? kDestroy : kDeliver;
            }
            MissionMarker* marker = MarkerOf(kind_);
            if (control.mission) {
                fc::GameObject* miss = fc::GameObject::Find("miss");
                const fc::Text* order = miss != nullptr ? miss->GetComponent<fc::Text>() : nullptr;
                Say("autopilot: combat mission started: " +
                    (order != nullptr ? order->text : std::string(kKindName[kind_])));
                if (kind_ == kDeliver) {
                    To(Phase::ToVehicle);
                } else {
                    holdAt_ = marker != nullptr ? marker->transform().position() : gc_->player->position();
                    To(Phase::Hold);
                }
                return;
            }
            if (marker == nullptr) {
                won[kind_] = true;
                To(Phase::Back);
                return;
            }
            // Straight through the middle of its ring.
            WalkTo(marker->transform().position(), 0.0f);
            TimedOut(kWalkFrames, "the marker was out of reach");
            return;
        }
        case Phase::ToVehicle: {
            fc::GameObject* arrowObject = fc::GameObject::Find(Names::Arrow);
            const arrow* guide = arrowObject != nullptr ? arrowObject->GetComponent<arrow>() : nullptr;
            if (!vehicle_) {
                // The vehicle the arrow points at: the van, or the fire engine.
                fc::GameObject* van = fc::GameObject::Find(Names::Van);
                const fc::Vector3 target = guide != nullptr ? guide->target : fc::Vector3{};
                fc::Transform* engine = control.car_transform.get();
                if (van != nullptr && (engine == nullptr || fc::Vector3::Distance(van->transform().position(), target) <
                                                                fc::Vector3::Distance(engine->position(), target)))
                    vehicle_ = &van->transform();
                else
                    vehicle_ = engine;
                if (!vehicle_) {
                    TimedOut(0, "no vehicle to take");
                    return;
                }
                Say(std::string("autopilot: combat mission deliver: the arrow points at the ") +
                    (vehicle_->gameObject().name() == Names::Van ? "van" : "fire engine"));
            }
            // Up to its side, near enough for GET IN to take this one and not the other.
            const bool van = vehicle_->gameObject().name() == Names::Van;
            if (WalkTo(vehicle_->position(), van ? kVanReach : kEngineReach)) To(Phase::GetIn);
            TimedOut(kWalkFrames, "the vehicle was out of reach");
            return;
        }
        case Phase::GetIn:
            if (control.caronot) {
                lineZ_ = control.car_transform->position().z;
                besideFrames_ = 0;
                To(Phase::Drive);
                return;
            }
            if (control.move_btn) hands().Click(*control.move_btn);
            hands().Wait(4);
            TimedOut(5 * kFrames, "could not get in");
            return;
        case Phase::Drive: {
            fc::GameObject* arrowObject = fc::GameObject::Find(Names::Arrow);
            const arrow* guide = arrowObject != nullptr ? arrowObject->GetComponent<arrow>() : nullptr;
            if (guide == nullptr || !control.mission) {
                Won("the " +
                    std::string(control.car_transform->gameObject().name() == Names::Van ? "van" : "fire engine") +
                    " delivered");
                To(Phase::Park);
                return;
            }
            const fc::CarController* car = control.carcontroll.get();
            const fc::Transform& t = *control.car_transform;
            // The bay lies along the street from where both vehicles stand: keep to the line it
            // starts on (the lane for the engine, the grass for the van), slowing to stop beside
            // the bay; still short of it there, creep into the bay itself.
            const fc::Vector3 bay = guide->target;
            const float left = bay.x - t.position().x;
            if (std::fabs(left) < kBeside && car != nullptr && car->speed() < 1.0f) ++besideFrames_;
            const bool creep = besideFrames_ > kFrames;
            // Along the line it steers for a point a little ahead on it, so that a vehicle turned
            // off it (round to face the bay) comes back to it rather than running along the kerb.
            const fc::Vector3 aim =
                creep ? bay : fc::Vector3{t.position().x + std::min(left + 6.0f, kLineAhead), t.position().y, lineZ_};
            fc::Vector3 to = aim - t.position();
            to.y = 0;
            const float angle = fc::Vector3::SignedAngle(t.forward(), to, fc::Vector3::up());
            const float speed = car != nullptr ? car->speed() : 0.0f;
            const float wanted = creep ? kCreep : fc::Mathf::Clamp(left * 2.0f, 0.0f, kDeliverSpeed);
            const bool pushing = speed < wanted - 1.0f;
            // Against something that does not give (a post, a cop): back off a little, then on.
            stuckFrames_ = pushing && speed < 1.0f ? stuckFrames_ + 1 : 0;
            if (stuckFrames_ > kStuckFrames) {
                stuckFrames_ = 0;
                backingFrames_ = kBackingFrames;
            }
            if (backingFrames_ > 0) {
                --backingFrames_;
                hands().Axis("Horizontal", angle > 0 ? -1.0f : 1.0f);
                hands().Axis("Vertical", -1.0f);
                hands().Axis("Brake", 0);
            } else {
                hands().Axis("Horizontal", fc::Mathf::Clamp(angle / 20.0f, -1.0f, 1.0f));
                hands().Axis("Vertical", pushing ? 0.7f : 0.0f);
                hands().Axis("Brake", speed > wanted + 3.0f || (!creep && left < 1.0f) ? 1.0f : 0.0f);
            }
            if (++phaseFrames_ >= kDriveFrames) {
                Say("autopilot: combat mission deliver the van: the bay was not reached, gave up");
                won[kind_] = true;
                To(Phase::Park);
            }
            return;
        }
        case Phase::Park:
            hands().Axis("Vertical", 0);
            hands().Axis("Horizontal", 0);
            hands().Axis("Brake", 1);
            if (control.carcontroll && control.carcontroll->speed() > 0.8f && ++phaseFrames_ < 5 * kFrames) return;
            hands().StopDriving();
            if (control.caronot) {
                if (Shown(control.by_auto_btn)) hands().Click(*control.by_auto_btn);
                hands().Wait(4);
                return;
            }
            vehicle_.reset();
            camPresses_ = 0;  // out of the fire engine the view is the nozzle's again
            To(NextMission() ? Phase::ToMarker : Phase::Back);
            return;
        case Phase::Hold: {
            if (!GoalRunning()) {
                Won(kind_ == kSurvive ? "survived" : "fifteen cops down");
                To(NextMission() ? Phase::ToMarker : Phase::Back);
                return;
            }
            const Player* health = pc != nullptr ? pc->player.get() : nullptr;
            // Badly hurt it fetches a pack from anywhere round where it holds out; a little hurt, one
            // lying close by on the way.
            fc::GameObject* pack = nullptr;
            if (health != nullptr && health->health < Player::kPlayerHealth * kHurt)
                pack = NearestHealthPack(holdAt_, kPackReach);
            if (pack == nullptr && health != nullptr && health->health < Player::kPlayerHealth * kScratched)
                pack = NearestHealthPack(gc_->player->position(), kPackClose);
            fc::Vector3 fromHold = gc_->player->position() - holdAt_;
            fromHold.y = 0;
            if (pack != nullptr) {
                hands().Button(WeaponInput::kFire, false);
                WalkTo(pack->transform().position(), 0.0f);
            } else if (fromHold.magnitude() > kHoldLeash) {
                // Strayed toward the houses, where the gun's aim turns to cops behind a wall: back first.
                hands().Button(WeaponInput::kFire, false);
                WalkTo(holdAt_, kHoldReach);
            } else if (!Fight()) {
                // Nobody in sight: back to the open grass where the marker stood, where they come into view.
                if (WalkTo(holdAt_, kHoldReach)) hands().Axis(MouseLook::kLookY, 0);
            }
            TimedOut(kind_ == kSurvive ? kSurviveFrames : kDestroyFrames, "the goal was not met");
            return;
        }
        case Phase::Back:
            // Out of the van's reach GET IN takes the fire engine.
            if (control.caronot) {
                roundOver = !NextMission();
                Say("autopilot: combat missions: back at the wheel of the fire engine");
                To(roundOver ? Phase::Done : Phase::Wait);
                return;
            }
            if (fc::GameObject* van = fc::GameObject::Find(Names::Van);
                van != nullptr && !WalkAway(van->transform().position()))
                return;
            if (control.move_btn) hands().Click(*control.move_btn);
            hands().Wait(4);
            if (++phaseFrames_ > 10 * kFrames) {
                Say("autopilot: combat missions: could not get back in, gave up");
                roundOver = true;
                To(Phase::Done);
            }
            return;
        case Phase::Wait:
        case Phase::Errand:
        case Phase::Done:
            return;
    }
}

}  // namespace firecity::app
