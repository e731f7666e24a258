#pragma once
// Shows the objects tagged "Optimizer" near this object and hides the far
// ones, a few per frame in turn. dist is the squared horizontal distance
// (10000 means 100 units); height is ignored.
#include <vector>

#include "engine/scene/component.h"

namespace firecity {

class Optimizer : public fc::Component {
public:
    float dist = 0.0f;
    int steps = 0;  // objects looked at per frame
    std::vector<fc::Ref<fc::GameObject>> gos;
    int x = 0;  // the object looked at last
    float d = 0.0f, dx = 0.0f, dy = 0.0f;

    void Awake() override;
    void Update() override;
};

}  // namespace firecity
