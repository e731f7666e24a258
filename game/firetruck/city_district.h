#pragma once
// Shows the city blocks within 100 units of its own position and hides the
// others, every frame; it rides with the player so the town is drawn (and
// simulated) only around the player. Hide_car does the same for parked cars.
#include <vector>

#include "engine/scene/component.h"

namespace firecity {

// Shows the objects nearer than kCullRange to `from`, hides the rest; changes only what differs.
void CullAround(fc::Vector3 from, const std::vector<fc::Ref<fc::GameObject>>& objects);
inline constexpr float kCullRange = 100.0f;

class City_district : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> district;

    void Update() override;
};

}  // namespace firecity
