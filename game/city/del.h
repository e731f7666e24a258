#pragma once
// Removes its object after a fixed number of physics steps: the short-lived
// leftovers of the town (splashes, wrecks) carry it. Add it and forget it.
#include "engine/scene/component.h"

namespace firecity {

class Del : public fc::Component {
public:
    int t = 0;  // physics steps counted since start

    // Steps counted before the object goes: it is removed on the step that reaches this.
    static constexpr int kLifeSteps = 101;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace firecity
