/*
 * Brakes cars through their rear wheels while their colliders are in the trigger. The choice is
 * made afresh on each stay call, so torque follows the car's current speed.
 */
#include "game/city/ai_brake_sector.h"

#include "engine/kits/path_car_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_collider.h"
#include "game/flow/object_names.h"

namespace firecity {

namespace {

void RearBrakes(fc::PathCarController& car, float torque) {
    if (car.wheelRL) car.wheelRL->brakeTorque = torque;
    if (car.wheelRR) car.wheelRR->brakeTorque = torque;
}

}  // namespace

fc::PathCarController* AIBrakeSector::CarOf(fc::Collider& other) {
    if (!other.CompareTag(Tags::AI)) return nullptr;
    // The tag is checked on the collider touched, but the controller is looked up on the root,
    // since colliders may sit on child objects.
    return other.transform().root()->GetComponent<fc::PathCarController>();
}

void AIBrakeSector::OnTriggerStay(fc::Collider& other) {
    fc::PathCarController* car = CarOf(other);
    if (car == nullptr) return;
    // Releasing the torque below the minimum lets a slowed car roll on through the zone instead of
    // being held in it.
    if (car->currentSpeed < minCarSpeed) {
        car->inSector = false;
        RearBrakes(*car, 0);
    } else {
        car->inSector = true;
        RearBrakes(*car, maxBreakTorque);
    }
    car->isBreaking = true;
}

void AIBrakeSector::OnTriggerExit(fc::Collider& other) {
    fc::PathCarController* car = CarOf(other);
    if (car == nullptr) return;
    car->inSector = false;
    RearBrakes(*car, 0);
    car->isBreaking = false;
}

}  // namespace firecity
