#pragma once
// Measures how hard a body is hit: on every collision it records the impact
// speed (the size of the relative velocity). Breaking the body is not part of
// the game; `force` is kept for the threshold a breaking body would use.
#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace firecity {

class BreakableRigidbody : public fc::Component {
public:
    float force = 0.0f;

    // The impact speed of the last collision, 0 before the first.
    float impactSpeed() const { return impactSpeed_; }

    void OnCollisionEnter(fc::Collision& collision) override;

private:
    float impactSpeed_ = 0.0f;
};

}  // namespace firecity
