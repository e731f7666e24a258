/*
 * Polls the driving state each frame and turns a change into a single call of StepOut or StepIn,
 * which show or hide the player's body and its controls. Start runs the step for the initial
 * state, so body and HUD agree with it from the beginning. onFoot_ holds the last state handled,
 * and an unset reference just skips its part of the step.
 */
#include "game/combat/vehicle_seat.h"

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "game/combat/game_controller.h"
#include "game/combat/mouse_look.h"
#include "game/combat/weapon_controller.h"
#include "game/firetruck/control.h"

namespace firecity {

// Without a driving controller the player counts as being at the wheel, so the body stays hidden.
bool VehicleSeat::AtTheWheel() const {
    return !control || control->caronot;
}

void VehicleSeat::Start() {
    onFoot_ = !AtTheWheel();
    if (onFoot_) {
        StepOut();
    } else {
        StepIn();
    }
}

void VehicleSeat::Update() {
    const bool out = !AtTheWheel();
    if (out == onFoot_) return;
    onFoot_ = out;
    if (out) {
        StepOut();
    } else {
        StepIn();
    }
}

void VehicleSeat::StepOut() {
    if (onFootHud) onFootHud->SetActive(true);
    if (!body) return;
    fc::Transform& b = body->transform();
    fc::Transform* vehicle = control ? control->car_transform.get() : nullptr;
    // Detaching keeps the world pose, so without a vehicle to measure from the body stays where it
    // is.
    b.SetParent(nullptr, true);
    if (vehicle != nullptr) {
        fc::Vector3 door = vehicle->TransformPoint(doorOffset);
        // Feet on whatever is under the door (the street, a kerb), else level with the vehicle.
        fc::RaycastHit hit;
        const fc::Vector3 from = door + fc::Vector3::up() * groundProbe;
        // With groundProbe 3 the ray starts 3 units above the door and runs 6 down, ending 3 below
        // it. A hit on the vehicle's own parts is refused, or the body would be stood on the
        // vehicle.
        if (fc::Physics::Raycast(from, fc::Vector3::down(), hit, groundProbe * 2.0f) &&
            !hit.transform->IsChildOf(vehicle)) {
            door.y = hit.point.y;
        } else {
            door.y = vehicle->position().y;
        }
        fc::Vector3 ahead = vehicle->forward();
        ahead.y = 0;
        // Dropping the vertical part keeps the body upright when the vehicle is on a slope. A
        // vehicle pointing straight up or down leaves no heading, and the yaw is then 0.
        const float yaw = ahead.sqrMagnitude() > 0.0f ? fc::Quaternion::LookRotation(ahead).eulerAngles().y : 0.0f;
        b.SetPositionAndRotation(door, fc::Quaternion::Euler(0, yaw, 0));
    }
    if (pitch) pitch->setLocalRotation(fc::Quaternion::identity());
    body->SetActive(true);
    if (look) look->SetOn(true);
    // The walk stick and the fire buttons, unless the game stands paused (a panel is up).
    if (auto* gc = fc::FindObjectOfType<GameController>(); gc != nullptr && fc::Time::timeScale() > 0.0f) gc->ShowJOY();
}

void VehicleSeat::StepIn() {
    if (look) look->SetOn(false);
    if (auto* gc = fc::FindObjectOfType<GameController>()) gc->HideJOY();
    if (onFootHud) onFootHud->SetActive(false);
    if (!body) return;
    if (auto* holder = body->GetComponent<WeaponController>()) holder->SetFire(false);
    if (control && control->car_transform) body->transform().SetParent(control->car_transform.get(), true);
    body->SetActive(false);
}

}  // namespace firecity
