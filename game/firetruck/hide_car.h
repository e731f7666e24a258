#pragma once
// Shows the parked cars within 100 units of its own position and hides the
// others, every frame, as City_district does for the blocks.
#include <vector>

#include "engine/scene/component.h"

namespace firecity {

class Hide_car : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> car;

    void Update() override;
};

}  // namespace firecity
