/*
 * Moves the camera rig after its target in one of two modes chosen by Switch. When sticking,
 * Update copies the position and FixedUpdate eases the rotation; when orbiting, Update does both,
 * and FixedUpdate stays out so the two don't fight over the rotation. xVelocity and yVelocity
 * carry the smoothing from frame to frame.
 */
#include "game/firetruck/cam.h"

#include "engine/core/time.h"
#include "engine/physics/physics.h"

namespace firecity {

float Cam::AdjustLineOfSight(fc::Vector3 origin, fc::Vector3 direction) const {
    fc::RaycastHit hit;
    // Only solid geometry blocks the view; trigger zones (a fire's, the jet's reach) are seen through.
    if (lineOfSightMask != 0 && fc::Physics::Raycast(fc::Ray(origin, direction), hit, distance, lineOfSightMask,
                                                     fc::QueryTriggerInteraction::Ignore))
        return hit.distance;
    // An empty mask or a clear view gives the full distance; a wall 2 units behind the pivot gives
    // 2 instead of 5.
    return distance;
}

void Cam::FixedUpdate() {
    if (Switch || !target) return;
    transform().setRotation(fc::Quaternion::Slerp(transform().rotation(), target->rotation(), 0.1f));
}

void Cam::Update() {
    if (fc::Time::timeScale() == 0.0f || !target) return;
    fc::Transform& rig = transform();
    if (!Switch) {
        rig.setPosition(target->position());
        return;
    }
    const fc::Vector3 rigAngles = rig.eulerAngles();
    const fc::Vector3 aim = target->eulerAngles();
    const float dt = fc::Time::deltaTime();
    const float yaw = fc::Mathf::SmoothDampAngle(rigAngles.y, aim.y, yVelocity, smooth, dt);
    const float pitch = fc::Mathf::SmoothDampAngle(rigAngles.x, aim.x, xVelocity, smooth, dt);
    rig.setEulerAngles({pitch, yaw, 0.0f});
    const fc::Vector3 back = rig.rotation() * fc::Vector3::back();
    const fc::Vector3 pivot = target->position() + fc::Vector3{0.0f, haight, 0.0f};
    rig.setPosition(pivot + back * AdjustLineOfSight(pivot, back));
}

}  // namespace firecity
