#pragma once
// Put on a computer car's visible wheel: each frame it spins the wheel with
// its wheel collider's rpm, turns it by the collider's steering angle and
// places it where the suspension holds the tyre on the ground.
#include "engine/scene/component.h"

namespace fc {
class WheelCollider;
}

namespace firecity {

class AIWheelCoillider : public fc::Component {
public:
    fc::Ref<fc::WheelCollider> myWheelCollider;

    void Update() override;

    // The shared wheel steps, also used by the drivable car's wheels.
    static void Spin(fc::Transform& wheel, const fc::WheelCollider& col, float dt);
    static void Steer(fc::Transform& wheel, const fc::WheelCollider& col);
    static void Suspend(fc::Transform& wheel, const fc::Transform& from, const fc::WheelCollider& col);
};

}  // namespace firecity
