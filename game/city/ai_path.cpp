/*
 * Lists the children's positions in order, repeating the first at the end when there are several.
 */
#include "game/city/ai_path.h"

namespace firecity {

std::vector<fc::Vector3> AIPath::Points() const {
    std::vector<fc::Vector3> points;
    for (const fc::Transform* child : transform().children()) points.push_back(child->position());
    if (points.size() > 1) points.push_back(points.front());
    return points;
}

}  // namespace firecity
