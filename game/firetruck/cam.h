#pragma once
// The follow camera of the player's rig: sticks to its anchor, or orbits
// behind and above it with smoothing, kept in front of blocking geometry.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class Cam : public fc::Component {
public:
    fc::Ref<fc::Transform> target;
    int lineOfSightMask = 0;  // layers that block the orbit's view; none by default
    float smooth = 0.3f;
    float distance = 5.0f;
    float haight = 5.0f;
    float yVelocity = 0.0f;
    float xVelocity = 0.0f;
    bool Switch = false;  // false: stick to the anchor; true: orbit behind it

    // How far the view can reach from origin along direction, up to distance.
    float AdjustLineOfSight(fc::Vector3 origin, fc::Vector3 direction) const;

    void FixedUpdate() override;
    void Update() override;
};

}  // namespace firecity
