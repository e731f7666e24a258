#pragma once
// A helicopter that wanders between waypoints (objects tagged "WP"). When it
// starts it picks one at random and turns to it; every physics step it turns
// toward the waypoint by at most speedLerp radians a second, and on every
// fifth frame it may push itself toward it (half the pushes are empty). It
// picks its next waypoint, at random among the others, only when its body
// enters one's trigger (it may be the one it was already flying to). isActive
// comes from the scene; the helicopter's body is the Rigidbody on the same
// object. Its draws come from a sequence of its own, branched from the game's
// generator when it starts, so its steady pushes leave the rest of the game's
// draws (the fires of each mission, the traffic) as the seed gives them.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace firecity {

class helicmove : public fc::Component {
public:
    fc::Ref<fc::GameObject> currWP;
    fc::Ref<fc::GameObject> prevWP;
    std::vector<fc::Ref<fc::GameObject>> WP;
    fc::Vector3 force;
    bool isActive = false;
    int i = 0;
    float speedLerp = 0.0f;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(fc::Collider& other) override;

    // Turns direction `current` toward `target` by at most maxRadians, keeping its
    // length; a target within that angle is reached.
    static fc::Vector3 TurnToward(fc::Vector3 current, fc::Vector3 target, float maxRadians);

private:
    void PickWaypoint(const fc::GameObject* reached);
    fc::RandomStream draws_;
};

}  // namespace firecity
