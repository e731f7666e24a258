#pragma once
// A prop that falls when the player's vehicle touches it (a hanging sign,
// scaffolding): when a collider of the object named "Car_player" enters its
// trigger, its Rigidbody stops being kinematic, so it drops and tumbles, and
// the prop is removed 10 seconds later.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace firecity {

class offrigid : public fc::Component {
public:
    static constexpr float kLifeAfterHit = 10.0f;  // seconds

    // True once the vehicle has knocked it down.
    bool fallen() const { return fallen_; }

    void OnTriggerEnter(fc::Collider& other) override;

private:
    bool fallen_ = false;
};

}  // namespace firecity
