/*
 * Poses a visible wheel from its wheel collider, in three steps that Update runs in turn on the
 * wheel's own transform. Without a collider the wheel is left as it is.
 */
#include "game/city/ai_wheel_coillider.h"

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/wheel_collider.h"

namespace firecity {

void AIWheelCoillider::Spin(fc::Transform& wheel, const fc::WheelCollider& col, float dt) {
    // At 60 rpm, a frame of 0.02 s turns the wheel 7.2 degrees.
    wheel.Rotate(fc::Vector3{col.rpm() / 60.0f * 360.0f * dt, 0, 0});
}

void AIWheelCoillider::Steer(fc::Transform& wheel, const fc::WheelCollider& col) {
    fc::Vector3 e = wheel.localEulerAngles();
    e.y = col.steerAngle - e.z;
    wheel.setLocalEulerAngles(e);
}

void AIWheelCoillider::Suspend(fc::Transform& wheel, const fc::Transform& from, const fc::WheelCollider& col) {
    const fc::Vector3 origin = from.position();
    const fc::Vector3 down = -from.up();
    fc::RaycastHit hit;
    if (fc::Physics::Raycast(origin, down, hit, col.radius + col.suspensionDistance)) {
        wheel.setPosition(hit.point + from.up() * col.radius);
    } else {
        // With no ground in reach the wheel hangs at full travel, the same place a hit at the very
        // end of the ray gives, so it does not jump.
        wheel.setPosition(origin - from.up() * col.suspensionDistance);
    }
}

void AIWheelCoillider::Update() {
    fc::WheelCollider* col = myWheelCollider.get();
    if (col == nullptr) return;
    Spin(transform(), *col, fc::Time::deltaTime());
    Steer(transform(), *col);
    Suspend(transform(), col->transform(), *col);
}

}  // namespace firecity
