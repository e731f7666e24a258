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

// How far the game scene's camera sees. Traffic is born out of sight, more
// than 1.1 x this from the player and less than the 140 m at which the
// traffic spawner sweeps its cars away: 120 m gives a ring from 132 m out.
// The town's haze thickens to its end, so the edge of the view never shows.
inline constexpr float kViewDistance = 120.0f;

void PlanTownLife(CityLayout& c);

// carPoints are the objects BuildCity made for layout.carPoints, in order.
void BuildTownLife(const CityLayout& c, fc::Transform& parent, const std::vector<fc::GameObject*>& carPoints);

// The index of the light of crossing (i, j) for lanes along an axis.
inline int LightIndex(const CityLayout& c, int i, int j, int axis) {
    return (i * (c.settings.blocksZ + 1) + j) * 2 + axis;
}

}  // namespace firecity::content
