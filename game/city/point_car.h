#pragma once
// A car spawn point: the points a car reaching it may drive to next (one-way links).
#include <vector>

#include "engine/scene/component.h"

namespace firecity {

class Point_car : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> next;
};

}  // namespace firecity
