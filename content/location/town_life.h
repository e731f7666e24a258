#pragma once
// Town life in a planned city: traffic lights at every crossing and the stop
// lines of the lanes that come into it, the sidewalk waypoint graph with its
// walkers, parked cars, the splash along the lake's shore, and the culling
// of buildings and parked cars far from the player. PlanTownLife adds the
// plan to a layout (the same seed gives the same plan); BuildTownLife makes
// the objects.
#include <vector>

#include "content/location/city_layout.h"

namespace fc {
class GameObject;
class Transform;
}  // namespace fc

namespace firecity::content {

void PlanTownLife(CityLayout& c);

// carPoints are the objects BuildCity made for layout.carPoints, in order.
void BuildTownLife(const CityLayout& c, fc::Transform& parent, const std::vector<fc::GameObject*>& carPoints);

// The index of the light of crossing (i, j) for lanes along an axis.
inline int LightIndex(const CityLayout& c, int i, int j, int axis) {
    return (i * (c.settings.blocksZ + 1) + j) * 2 + axis;
}

}  // namespace firecity::content
