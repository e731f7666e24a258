#pragma once
// Removes its object destroyAfter seconds (scaled time) after it appears:
// put it on short-lived effects such as skid marks and smoke puffs.
#include "engine/scene/component.h"

namespace firecity {

class DestroyTimerScript : public fc::Component {
public:
    float destroyAfter = 7.0f;
    float timer = 0.0f;

    void Update() override;
};

}  // namespace firecity
