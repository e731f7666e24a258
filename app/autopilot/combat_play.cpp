#include "app/autopilot/combat_play.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "content/names.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "game/combat/aim.h"
#include "game/combat/game_controller.h"
#include "game/combat/mouse_look.h"
#include "game/combat/player_controller.h"
#include "game/combat/shop.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"
#include "game/combat/weapon_input.h"
#include "game/firetruck/control.h"

namespace firecity::app {
namespace {

// What the round on foot buys, in this order while the money lasts: shells, then pistol rounds.
constexpr int kShopping[] = {6, 0};
constexpr int kPistol = 0;
constexpr int kLauncher = 6;
constexpr float kStandOff = 10.0f;      // m from a barrel: well outside its blast
constexpr float kCloseIn = 6.5f;        // m: this near it shoots, the shot clear or not (the blast reaches 6 m)
constexpr float kBarrelReach = 45.0f;   // barrels farther than this are not worth the walk
constexpr float kBarrelSight = 70.0f;   // but for a grenade, with none nearer, one this far is
constexpr float kBarrelSearch = 60.0f;  // with none in sight, the walk goes toward one this near
constexpr int kSearchFrames = 900;      // for this long at most
constexpr int kStillFrames = 30;        // walking without moving this long: in the way of something
constexpr int kSideFrames = 45;         // then side steps for this long
constexpr float kThrowRange = 25.0f;    // m: a grenade is thrown from this near
constexpr float kLookStep = 3.0f;       // degrees a full look axis turns in a frame (MouseLook::lookSpeed)
constexpr int kRoundAfterMission = 3;
// Frames it keeps aiming at a barrel before giving it up: longer than a traffic car waits behind the
// parked engine (Ai_Car::kMaxWaitBehindPlayer) before it slips past, since one in the line of fire
// holds the shots.
constexpr int kShootFrames = 1200;
constexpr float kBarrelMiddle =
    0.45f;  // m above a barrel's foot  // the round on foot comes once this many fire missions are won

const std::string kPistolButton = WeaponInput::WeaponButton(kPistol);
const std::string kLauncherButton = WeaponInput::WeaponButton(kLauncher);

bool roundPlayed = false;
const bool registered = fc::Statics::OnReset([] { CombatPlay::ResetRun(); });

float Pitch(const fc::Transform& t) {
    return fc::Mathf::DeltaAngle(0.0f, t.localEulerAngles().x);
}

}  // namespace

bool CombatPlay::RoundPlayed() {
    return roundPlayed;
}

void CombatPlay::ResetRun() {
    roundPlayed = false;
}

void CombatPlay::Start() {
    control_ = fc::FindObjectOfType<Control>();
    gc_ = fc::FindObjectOfType<GameController>();
    if (roundPlayed || !gc_ || !gc_->player) phase_ = Phase::Done;
}

bool CombatPlay::ShopOpen() const {
    return gc_ && Hands::Shown(gc_->SHOP);
}

bool CombatPlay::TutorOnShow() const {
    return gc_ && Hands::Shown(gc_->tutor) && !hands().AnyDown();
}

bool CombatPlay::busy() const {
    return (phase_ != Phase::Begin && phase_ != Phase::Done) || ShopOpen() || TutorOnShow();
}

bool CombatPlay::Advance(Phase next, int timeoutFrames) {
    if (++phaseFrames_ < timeoutFrames) return false;
    phase_ = next;
    phaseFrames_ = 0;
    StopHands();
    return true;
}

void CombatPlay::Press(const char* button) {
    hands().Button(button, true);
    pressed_ = button;
    pressedFrames_ = 0;
}

void CombatPlay::StopHands() {
    for (const char* axis : {Axes::WalkX, Axes::WalkY, MouseLook::kLookX, MouseLook::kLookY}) hands().Axis(axis, 0);
    hands().Button(WeaponInput::kFire, false);
}

void CombatPlay::BuyOnNextVisit(std::vector<int> slots) {
    shopping_ = std::move(slots);
    shopStep_ = 0;
}

void CombatPlay::Shop() {
    fc::GameObject* shopObject = fc::GameObject::Find(Names::Shop);
    firecity::Shop* shop = shopObject != nullptr ? shopObject->GetComponent<firecity::Shop>() : nullptr;
    // One purchase a visit; the hands wait for the UI between them.
    if (shopping_.empty()) shopping_.assign(std::begin(kShopping), std::end(kShopping));
    while (shop != nullptr && shopStep_ < static_cast<int>(shopping_.size())) {
        const int slot = shopping_[static_cast<size_t>(shopStep_++)];
        const int price = slot < static_cast<int>(shop->price.size()) ? shop->price[static_cast<size_t>(slot)] : 0;
        if (shop->money < price) continue;
        if (fc::GameObject* buy = fc::GameObject::Find(("buy" + std::to_string(slot)).c_str())) {
            hands().Click(*buy);
            bought_ += (bought_.empty() ? "" : ", ") + shop->weaponName[static_cast<size_t>(slot)].substr(2);
            return;
        }
    }
    if (shop != nullptr)
        Say("autopilot: weapon shop: bought " + (bought_.empty() ? std::string("nothing") : bought_) + ", $" +
            std::to_string(shop->money) + " left, closed");
    hands().ClickIfShown(Names::CloseShopButton);
    shopStep_ = 0;
    shopping_.clear();  // the usual list next time
    bought_.clear();
}

fc::GameObject* CombatPlay::NearestBarrel(float reach) const {
    if (!gc_ || !gc_->player) return nullptr;
    const auto* look = gc_->player->GetComponent<MouseLook>();
    const fc::Vector3 eye = look != nullptr && look->trY ? look->trY->position() : gc_->player->position();
    const fc::LookOnly lookOnly;
    fc::GameObject* best = nullptr;
    float bestDistance = reach;
    for (fc::GameObject* go : fc::GameObject::FindGameObjectsWithTag(Tags::barrel)) {
        const fc::Vector3 centre = go->transform().position() + fc::Vector3{0, kBarrelMiddle, 0};
        const float d = fc::Vector3::Distance(centre, eye);
        if (d >= bestDistance) continue;
        // Only a barrel the player can see: the first thing along the look is the barrel itself.
        fc::RaycastHit hit;
        // Trigger zones (a vehicle's damage skin, a fire's zone) hide nothing.
        if (!fc::Physics::Raycast(eye, (centre - eye).normalized(), hit, d + 1.0f, fc::Physics::DefaultRaycastLayers,
                                  fc::QueryTriggerInteraction::Ignore) ||
            hit.gameObject != go)
            continue;
        bestDistance = d;
        best = go;
    }
    return best;
}

bool CombatPlay::InSight(const fc::GameObject& barrel) const {
    const auto* look = gc_->player->GetComponent<MouseLook>();
    const fc::Vector3 eye = look != nullptr && look->trY ? look->trY->position() : gc_->player->position();
    const fc::Vector3 centre = barrel.transform().position() + fc::Vector3{0, kBarrelMiddle, 0};
    const fc::LookOnly lookOnly;
    fc::RaycastHit hit;
    return fc::Physics::Raycast(eye, (centre - eye).normalized(), hit, fc::Vector3::Distance(centre, eye) + 1.0f,
                                fc::Physics::DefaultRaycastLayers, fc::QueryTriggerInteraction::Ignore) &&
           hit.gameObject == &barrel;
}

const fc::GameObject* CombatPlay::DrawsTheShots() const {
    const WeaponController* holder = gc_ ? gc_->playerWeapons.get() : nullptr;
    const Weapon* weapon = holder != nullptr ? holder->Current() : nullptr;
    if (weapon == nullptr || !weapon->sanar) return nullptr;
    // The nearest live entry, as the gun picks it (without its random draw, which is the game's).
    const fc::Vector3 sensor = weapon->sanar->transform().position();
    const fc::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& other : weapon->sanar->enemy) {
        if (!other) continue;
        const float d = (other->transform().position() - sensor).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = other.get();
        }
    }
    return nearest;
}

void CombatPlay::StepToward(fc::Vector3 way) {
    // The walk axes go along the body's facing and across it.
    const fc::Transform& body = *gc_->player;
    hands().Axis(Axes::WalkY, fc::Vector3::Dot(way, body.forward()));
    hands().Axis(Axes::WalkX, fc::Vector3::Dot(way, body.right()));
}

fc::GameObject* CombatPlay::NearestBarrelAnywhere(float reach) const {
    fc::GameObject* best = nullptr;
    float bestDistance = reach;
    for (fc::GameObject* go : fc::GameObject::FindGameObjectsWithTag(Tags::barrel)) {
        const float d = fc::Vector3::Distance(go->transform().position(), gc_->player->position());
        if (d >= bestDistance) continue;
        bestDistance = d;
        best = go;
    }
    return best;
}

bool CombatPlay::ClearShot(const fc::GameObject& barrel) const {
    const WeaponController* holder = gc_ ? gc_->playerWeapons.get() : nullptr;
    const Weapon* weapon = holder != nullptr ? holder->Current() : nullptr;
    if (weapon == nullptr) return false;
    // A bot or traffic car in the gun's aim sensor draws the shots to itself.
    if (weapon->sanar)
        for (const auto& other : weapon->sanar->enemy)
            if (other) return false;
    // The shot's own line: the first thing it strikes is the barrel.
    const fc::Vector3 from = weapon->transform().position();
    const fc::Vector3 at = barrel.transform().position() + fc::Vector3{0, kBarrelMiddle, 0};
    const fc::LookOnly lookOnly;
    fc::RaycastHit hit;
    return Weapon::ShotLine(from, (at - from).normalized(), hit) && hit.gameObject == &barrel &&
           hit.distance <= fc::Vector3::Distance(at, from) + 1.0f;
}

bool AimLook(Hands& hands, const GameController& gc, fc::Vector3 point) {
    if (!gc.player) return false;
    const fc::Transform& body = *gc.player;
    const auto* look = body.GetComponent<MouseLook>();
    const WeaponController* holder = gc.playerWeapons.get();
    const Weapon* weapon = holder != nullptr ? holder->Current() : nullptr;
    if (look == nullptr || !look->trY) return false;
    const fc::Vector3 from = weapon != nullptr ? weapon->transform().position() : look->trY->position();
    const fc::Vector3 to = point - from;
    const float horizontal = std::sqrt(to.x * to.x + to.z * to.z);
    const float yawError = fc::Mathf::DeltaAngle(body.eulerAngles().y, std::atan2(to.x, to.z) * fc::Mathf::Rad2Deg);
    const float pitchError = -std::atan2(to.y, horizontal) * fc::Mathf::Rad2Deg - Pitch(*look->trY);
    hands.Axis(MouseLook::kLookX, fc::Mathf::Clamp(yawError / kLookStep, -1.0f, 1.0f));
    hands.Axis(MouseLook::kLookY, fc::Mathf::Clamp(-pitchError / kLookStep, -1.0f, 1.0f));
    return std::fabs(yawError) < 0.8f && std::fabs(pitchError) < 0.8f;
}

bool CombatPlay::AimAt(fc::Vector3 point) {
    return AimLook(hands(), *gc_, point);
}

void CombatPlay::StartRoundWhenDue() {
    // The round on foot waits for the first missions to be played, at the wheel between fires.
    const Control& control = *control_;
    if (control.lvlcount <= std::max(kRoundAfterMission, retryAfter_) || !control.caronot || control.Pause ||
        fc::Time::timeScale() <= 0.0f)
        return;
    Say("autopilot: combat: a round on foot");
    retryAfter_ = 0;
    phase_ = Phase::GetOut;
    phaseFrames_ = 0;
}

void CombatPlay::Update() {
    if (!gc_ || !control_) return;
    if (phase_ == Phase::Begin) StartRoundWhenDue();
    if (!busy()) return;
    if (hands().Waiting()) return;
    // A press is held over two frames, so the game sees it whichever runs first in a frame.
    if (pressed_ != nullptr) {
        if (++pressedFrames_ < 2) return;
        hands().Button(pressed_, false);
        pressed_ = nullptr;
        return;
    }
    if (ShopOpen()) {
        StopHands();
        Shop();
        return;
    }
    if (TutorOnShow()) {
        // The combat tutorial shows the first time the player steps out: its pages, then the shop.
        if (!tutorReported_)
            Say("autopilot: combat tutorial on stepping out: reading its pages, the last opens the shop");
        tutorReported_ = true;
        hands().ClickIfShown(Names::TutorNextButton);
        return;
    }
    Control& control = *control_;
    WeaponController* holder = gc_->playerWeapons.get();
    switch (phase_) {
        case Phase::Begin:
            return;
        case Phase::GetOut:
            if (!control.caronot) {
                phase_ = Phase::Tutorial;
                phaseFrames_ = 0;
                return;
            }
            if (Hands::Shown(control.by_auto_btn)) hands().Click(*control.by_auto_btn);
            Advance(Phase::Back, 120);
            return;
        case Phase::Tutorial:
            // Spare shells and rounds from the shop's button first.
            if (phaseFrames_++ == 0 && hands().ClickIfShown(Names::CombatShopButton)) return;
            phase_ = Phase::Reload;
            phaseFrames_ = 0;
            return;
        case Phase::Reload: {
            const Weapon* w = holder != nullptr ? holder->Current() : nullptr;
            if (phaseFrames_ == 0 && w != nullptr && w->bulletsInMag < w->bulletsMagSize) Press(WeaponInput::kReload);
            ++phaseFrames_;
            if (w == nullptr || (!w->recharging && w->bulletsInMag > 0) || phaseFrames_ > 240) {
                phase_ = Phase::Walk;
                phaseFrames_ = 0;
            }
            return;
        }
        case Phase::Walk: {
            if (!target_) target_ = NearestBarrel(kBarrelReach);
            if (!target_ && phaseFrames_ < kSearchFrames) {
                // None in sight from here (the engine stands between, say): a few steps toward the
                // nearest one there is, looking again on the way.
                if (fc::GameObject* hidden = NearestBarrelAnywhere(kBarrelSearch)) {
                    const fc::Vector3 at = hidden->transform().position() + fc::Vector3{0, kBarrelMiddle, 0};
                    fc::Vector3 flat = at - gc_->player->position();
                    flat.y = 0;
                    AimAt(at);
                    const bool near = flat.magnitude() <= kCloseIn;
                    // Walking into something (the engine, a post): a few side steps, then on.
                    const fc::Vector3 here = gc_->player->position();
                    stillFrames_ = fc::Vector3::Distance(here, lastPosition_) < 0.02f ? stillFrames_ + 1 : 0;
                    lastPosition_ = here;
                    if (stillFrames_ > kStillFrames) sideFrames_ = kSideFrames;
                    if (sideFrames_ > 0) {
                        --sideFrames_;
                        hands().Axis(Axes::WalkY, 0);
                        hands().Axis(Axes::WalkX, 1);
                    } else {
                        hands().Axis(Axes::WalkX, 0);
                        hands().Axis(Axes::WalkY,
                                     !near && fc::Vector3::Angle(gc_->player->forward(), flat) < 20.0f ? 1.0f : 0.0f);
                    }
                    ++phaseFrames_;
                    return;
                }
            }
            if (!target_) {
                // Nothing to shoot in sight from here: back in, and the round waits for the next mission.
                Say("autopilot: on foot: no barrel in sight, back to the fires");
                retryAfter_ = control.lvlcount;
                phase_ = Phase::Back;
                return;
            }
            const fc::Vector3 at = target_->transform().position() + fc::Vector3{0, kBarrelMiddle, 0};
            fc::Vector3 flat = at - gc_->player->position();
            flat.y = 0;
            AimAt(at);
            const float yawError = fc::Vector3::Angle(gc_->player->forward(), flat);
            // Within the stand-off it stops where the gun has a clear shot, walking on for one down to kCloseIn.
            const bool ready = flat.magnitude() <= kCloseIn || (flat.magnitude() <= kStandOff && ClearShot(*target_));
            hands().Axis(Axes::WalkY, !ready && yawError < 20.0f ? 1.0f : 0.0f);
            if (ready) {
                hands().Axis(Axes::WalkY, 0);
                phase_ = Phase::Shoot;
                phaseFrames_ = 0;
                shots_ = 0;
                return;
            }
            Advance(Phase::Shoot, 900);
            return;
        }
        case Phase::Shoot: {
            if (!target_) {
                hands().Button(WeaponInput::kFire, false);
                const Weapon* w = holder != nullptr ? holder->Current() : nullptr;
                Say("autopilot: on foot: a barrel blown up with the " +
                    (w != nullptr ? w->weaponName : std::string("gun")));
                phase_ = Phase::Switch;
                phaseFrames_ = 0;
                return;
            }
            const bool aimed = AimAt(target_->transform().position() + fc::Vector3{0, kBarrelMiddle, 0});
            // Fire while the shots would reach it: a car passing between, or near enough that the
            // gun's aim turns to it, has it hold fire until it has gone by. One standing there (held
            // up behind the parked engine) is left behind: a few steps away from it, eyes on the barrel.
            const bool clear = ClearShot(*target_);
            const fc::GameObject* drawer = clear ? nullptr : DrawsTheShots();
            fc::Vector3 away =
                drawer != nullptr ? gc_->player->position() - drawer->transform().position() : fc::Vector3::zero();
            away.y = 0;
            StepToward(away.sqrMagnitude() > 1e-4f ? away.normalized() : fc::Vector3::zero());
            hands().Button(WeaponInput::kFire, aimed && clear);
            Advance(Phase::Switch, kShootFrames);
            return;
        }
        case Phase::Switch:
            if (holder != nullptr && holder->currentWeaponId == kLauncher) {
                Say("autopilot: on foot: weapon changed to the " + holder->Current()->weaponName);
                phase_ = Phase::Throw;
                phaseFrames_ = 0;
                // The next barrel in sight, a walk away if there is none nearer, else the nearest
                // there is, looked for on the way.
                target_ = NearestBarrel(kBarrelReach);
                if (!target_) target_ = NearestBarrel(kBarrelSight);
                if (!target_) target_ = NearestBarrelAnywhere(kBarrelSight);
                return;
            }
            if (phaseFrames_++ == 0) {
                Press(kLauncherButton.c_str());
                return;
            }
            Advance(Phase::Back, 60);
            return;
        case Phase::Throw: {
            if (!target_) {
                phase_ = Phase::Back;
                return;
            }
            const fc::Vector3 at = target_->transform().position();
            fc::Vector3 flat = at - gc_->player->position();
            flat.y = 0;
            if (flat.magnitude() > kThrowRange || (!InSight(*target_) && flat.magnitude() > kStandOff)) {
                // Too far for a throw, or out of sight: walk up to it first.
                AimAt(at + fc::Vector3{0, kBarrelMiddle, 0});
                const float yawError = fc::Vector3::Angle(gc_->player->forward(), flat);
                hands().Axis(Axes::WalkY, yawError < 20.0f ? 1.0f : 0.0f);
                walkedToThrow_ = true;
                Advance(Phase::Back, 900);
                return;
            }
            hands().Axis(Axes::WalkY, 0);
            if (walkedToThrow_) {
                // Arrived: the aim gets its own time.
                walkedToThrow_ = false;
                phaseFrames_ = 0;
            }
            if (AimAt(at)) {
                hands().Axis(MouseLook::kLookX, 0);
                hands().Axis(MouseLook::kLookY, 0);
                Press(WeaponInput::kGrenade);
                Say("autopilot: on foot: a grenade fired at a barrel");
                phase_ = Phase::Blast;
                phaseFrames_ = 0;
                return;
            }
            Advance(Phase::Back, 300);
            return;
        }
        case Phase::Blast:
            if (!target_) {
                Say("autopilot: on foot: the grenade blew the barrel up");
                phase_ = Phase::Back;
                phaseFrames_ = 0;
                return;
            }
            Advance(Phase::Back, 180);
            return;
        case Phase::Back:
            StopHands();
            if (holder != nullptr && holder->currentWeaponId != kPistol && phaseFrames_ == 0) {
                ++phaseFrames_;
                Press(kPistolButton.c_str());
                return;
            }
            if (!control.caronot) {
                if (control.move_btn) hands().Click(*control.move_btn);
                Advance(Phase::Done, 240);
                return;
            }
            Say("autopilot: combat: back at the wheel");
            if (retryAfter_ == 0) {
                roundPlayed = true;
                phase_ = Phase::Done;
            } else {
                phase_ = Phase::Begin;
            }
            return;
        case Phase::Done:
            return;
    }
}

}  // namespace firecity::app
