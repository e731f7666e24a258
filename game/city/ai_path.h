#pragma once
// Marks a group of path points: the object's children are the points a
// path-following car drives through, in order (its controller's `path`). It
// has no behaviour in play; `path` stays empty and `rayColor` is the colour
// a development view draws the path in.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class AIPath : public fc::Component {
public:
    std::vector<fc::Ref<fc::Transform>> path;
    fc::Color rayColor = fc::Color::white();

    // The points as the development view draws them: the children in order, closed into a loop.
    std::vector<fc::Vector3> Points() const;
};

}  // namespace firecity
