/*
 * Steers by the target's position in the car's own space, then sets the rear wheels from the speed
 * that this steering angle allows. The order matters: speed is measured first, and the target may
 * advance by one point before the angle is taken.
 */
#include "engine/kits/path_car_controller.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/world.h"

namespace fc {

Rigidbody* PathCarController::Body() const {
    return GetComponent<Rigidbody>();
}

Transform* PathCarController::Target() const {
    if (!path || path->childCount() == 0) return nullptr;
    const int n = path->childCount();
    // The double modulo keeps a negative index in range: -1 of 4 children gives 3.
    return path->GetChild(((currentNode % n) + n) % n);
}

void PathCarController::FixedUpdate() {
    if (const Rigidbody* body = Body()) currentSpeed = Vector3::Dot(body->velocity(), transform().forward()) * 3.6f;
    Transform* target = Target();
    if (target == nullptr) return;

    Vector3 to = transform().InverseTransformPoint(target->position());
    to.y = 0;
    if (to.magnitude() < nodeReach) {
        currentNode = (currentNode + 1) % path->childCount();
        to = transform().InverseTransformPoint(Target()->position());
        to.y = 0;
    }
    // The floor on z turns a point behind and to the side into nearly 90 degrees, so full lock.
    const float angle = std::atan2(to.x, std::max(to.z, 0.1f)) * Mathf::Rad2Deg;
    const float steer = Mathf::Clamp(angle, -maxSteer, maxSteer);
    if (wheelFL) wheelFL->steerAngle = steer;
    if (wheelFR) wheelFR->steerAngle = steer;

    // Slower into sharp turns, as a driver would.
    const float wanted = topSpeed * (1.0f - 0.5f * std::fabs(steer) / std::max(maxSteer, 1.0f));
    const float drive = !inSector && currentSpeed < wanted ? maxTorque : 0.0f;
    for (WheelCollider* w : {wheelRL.get(), wheelRR.get()}) {
        if (w == nullptr) continue;
        w->motorTorque = drive;
        // Between wanted and wanted + 5 the car coasts, neither driven nor braked.
        if (!isBreaking) w->brakeTorque = currentSpeed > wanted + 5.0f ? maxTorque : 0.0f;
    }
}

}  // namespace fc
