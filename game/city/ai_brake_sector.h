#pragma once
// A brake zone on a computer cars' path: put it on an object with a trigger
// collider. A car (its colliders tagged "AI", a PathCarController on its
// root) that stays inside at minCarSpeed or more gets maxBreakTorque on its
// rear wheels; slower, its rear brakes are released. Either way it counts as
// braking until it leaves, when both are cleared.
#include "engine/scene/component.h"

namespace fc {
class PathCarController;
}

namespace firecity {

class AIBrakeSector : public fc::Component {
public:
    float maxBreakTorque = 0.0f;
    float minCarSpeed = 0.0f;

    void OnTriggerStay(fc::Collider& other) override;
    void OnTriggerExit(fc::Collider& other) override;

private:
    static fc::PathCarController* CarOf(fc::Collider& other);
};

}  // namespace firecity
