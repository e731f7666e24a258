#pragma once
// A pedestrian spawn point's marker: seen while the town is being laid out,
// hidden once the game starts (its renderer is switched off at start).
#include "engine/scene/component.h"

namespace firecity {

class Point : public fc::Component {
public:
    void Start() override;
};

}  // namespace firecity
