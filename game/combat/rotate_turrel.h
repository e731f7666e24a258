#pragma once
// The sweep of a turret's base: every frame while active and while its body
// (rigidbodyL, its own Rigidbody) stands kinematic, it turns by rotator x speed
// degrees in local space, and reverses once the vertical part of its local
// rotation passes +-0.3 (about 34.9 degrees of yaw either way). Knocked
// loose, it stops. isActive comes from the scene.
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"

namespace firecity {

class rotateTurrel : public fc::Component {
public:
    static constexpr float kReverseAt = 0.3f;  // of the local rotation's y, as a unit quaternion

    fc::Vector3 rotator;
    float speed = 0.0f;
    int i = 0;
    fc::Ref<fc::Rigidbody> rigidbodyL;
    bool isActive = false;

    void Start() override;
    void Update() override;
};

}  // namespace firecity
