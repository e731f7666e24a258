/*
 * Starts street missions, and ends deliveries, when something enters a marker's trigger. The
 * player on foot starts one: the marker sets the wanted level in Control, puts any timer or kill
 * goal on the PlayerController, shows the order text, asks the missioncontroller to hide the other
 * markers and starts a coroutine that removes the marker after a delay. The van entering a
 * delivery marker clears the wanted level and pays the reward. Timer and kill goals are only set
 * here, not checked.
 */
#include "game/combat/mission_markers.h"

#include <string>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/combat/game_controller.h"
#include "game/combat/player_controller.h"
#include "game/firetruck/arrow.h"
#include "game/firetruck/control.h"
#include "game/firetruck/damage_car.h"
#include "game/firetruck/missioncontroller.h"
#include "game/flow/object_names.h"

namespace firecity {

namespace {

// The wanted level a deliver or survive mission raises: 2, 3 or 4.
int RaisedWanted() {
    return fc::Random::Range(2, 5);
}

bool IsPlayerOnFoot(const fc::Collider& other) {
    return other.gameObject().name() == Names::FPSController;
}

}  // namespace

PlayerController* ScenePlayerCharacter() {
    // The body is hidden inside the vehicle at start, where a type search cannot see it; the
    // combat controller holds it.
    if (auto* found = fc::FindObjectOfType<PlayerController>()) return found;
    auto* gc = fc::FindObjectOfType<GameController>();
    return gc != nullptr ? gc->playerController.get() : nullptr;
}

void MissionMarker::Start() {
    // Taken before the first pulse, as Update returns to this size at the end of each one.
    restScale_ = transform().localScale();
    if (!cc) cc = fc::FindObjectOfType<Control>();
    if (!pc) pc = ScenePlayerCharacter();
}

void MissionMarker::Update() {
    _t += fc::Time::deltaTime();
    fc::Transform& t = transform();
    if (_t < 0.5f) {
        // The factor applies per frame, so the size of the pulse follows the frame rate: at 60
        // frames a second, half a second of growth adds about 3 percent.
        t.setLocalScale(t.localScale() * 1.001f);
    } else if (_t > 0.5f) {
        t.setLocalScale(t.localScale() * 0.999f);
    }
    if (_t > 1.0f) {
        _t = 0.0f;
        // A second grows one frame fewer than it shrinks: each one starts again from the marker's
        // own size, or the pulse would wear it down to nothing within minutes.
        t.setLocalScale(restScale_);
    }
}

fc::RoutineTask MissionMarker::Mission() {
    co_await fc::WaitForSeconds{kLinger};
    if (miss) miss->gameObject().SetActive(false);
    fc::Destroy(gameObject());
}

void MissionMarker::ShowOrder(const char* text) const {
    if (!miss) return;
    // Both the object and its text component are switched on, since either one being off would
    // keep the order from showing. A null text keeps the words already there.
    miss->gameObject().SetActive(true);
    miss->setEnabled(true);
    if (text != nullptr) miss->text = text;
}

void MissionMarker::HideOthers() {
    // Without a parent that carries a missioncontroller, the other markers stay as they are.
    fc::Transform* parent = transform().parent();
    if (parent == nullptr) return;
    if (auto* markers = parent->GetComponent<missioncontroller>()) markers->HideOther(&gameObject());
}

void MissionDeliver::Start() {
    // This override replaces the base Start, which must still run to set restScale_, cc and pc.
    MissionMarker::Start();
    arrow = fc::GameObject::Find(Names::Arrow);
    cars.clear();
    // Gathered once, so a vehicle that appears later is not among the targets to draw from.
    for (Damage_car* car : fc::FindObjectsOfType<Damage_car>()) cars.emplace_back(car);
}

void MissionDeliver::OnTriggerEnter(fc::Collider& other) {
    if (IsPlayerOnFoot(other)) {
        if (cc) {
            cc->mission = true;
            cc->status = RaisedWanted();
        }
        ShowOrder(kOrder);
        StartCoroutine(Mission());
        HideOthers();
        if (auto* player = other.gameObject().GetComponent<PlayerController>()) player->UpdMissionGUI();
        if (arrow) {
            fc::Transform& body = other.gameObject().transform();
            arrow->transform().setPosition(body.position());
            if (auto* guide = arrow->GetComponent<firecity::arrow>()) {
                // It floats with the body rather than under it: at the wheel the body is hidden
                // inside the vehicle, and the arrow must go on guiding to the delivery point.
                guide->carrier = &body;
                guide->setEnabled(true);
                if (!cars.empty()) {
                    const Damage_car* car =
                        cars[static_cast<size_t>(fc::Random::Range(0, static_cast<int>(cars.size())))].get();
                    // An entry may have gone since Start; the arrow then keeps the target it had.
                    if (car != nullptr) guide->target = car->transform().position();
                }
            }
        }
    }
    if (other.gameObject().name() == Names::Van) {
        if (cc) {
            cc->mission = false;
            cc->status = 0;
            cc->aggression = 0;
        }
        // Checked apart from cc, so the reward is paid even in a scene without a Control.
        if (pc) {
            pc->money += kReward;
            pc->UpdateScore();
        }
        fc::Destroy(gameObject());
        if (fc::Transform* parent = transform().parent()) {
            if (auto* markers = parent->GetComponent<missioncontroller>()) markers->ShowAll();
        }
    }
}

void MissionSurvive::OnTriggerEnter(fc::Collider& other) {
    if (!IsPlayerOnFoot(other)) return;
    if (cc) {
        cc->mission = true;
        cc->status = RaisedWanted();
    }
    // The upper bound is left out, so the time is 40 to 179 seconds. The same number goes to the
    // timer and into the order text.
    const int seconds = fc::Random::Range(40, 180);
    if (pc) {
        pc->missionFlag_Timer = true;
        pc->mission_Timer = static_cast<float>(seconds);
    }
    const std::string order = std::string(kOrder) + std::to_string(seconds);
    ShowOrder(order.c_str());
    // Comes after the timer is set, so the HUD is refreshed with the new mission in place.
    if (pc) pc->UpdMissionGUI();
    HideOthers();
    StartCoroutine(Mission());
}

void missiondestroy::OnTriggerEnter(fc::Collider& other) {
    if (!IsPlayerOnFoot(other)) return;
    if (cc) {
        cc->mission = true;
        cc->status = kWanted;
    }
    if (pc) {
        pc->missionFlag_Kills = true;
        pc->missionFlag_KillsNeed = kKillsNeed;
    }
    ShowOrder(nullptr);
    HideOthers();
    if (pc) pc->UpdMissionGUI();
    // Written after UpdMissionGUI, so kOrder is what the label holds even if that call touches it.
    if (miss) miss->text = kOrder;
    StartCoroutine(Mission());
}

}  // namespace firecity
