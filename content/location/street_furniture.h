#pragma once
// What makes a street: trees and street lamps along the kerbs, benches, bins,
// hydrants and bus stops between them, zebra crossings at the crossroads,
// and hedges round the parks. PlanStreetFurniture() places it all from the
// city plan as plain data (with its own random sequence, so the plan and the
// game's generator are untouched), keeping clear of the corners, the fire
// sites, the barrels and the water pickups; BuildStreetFurniture() makes the
// objects. Lamps and trunks are solid; crowns and the rest are not.
#include <vector>

#include "content/location/city_layout.h"

namespace fc {
class Transform;
}

namespace firecity::content {

struct Placed {
    fc::Vector3 position;  // on the pavement
    float yaw = 0;         // degrees; the side facing the road is +z turned by yaw
};

struct StreetFurniture {
    std::vector<Placed> trees, lamps, benches, bins, hydrants, busStops;
    std::vector<Box> zebras;  // white stripes on the carriageway
    std::vector<Box> hedges;
};

StreetFurniture PlanStreetFurniture(const CityLayout& city);
void BuildStreetFurniture(const StreetFurniture& plan, fc::Transform& parent);

}  // namespace firecity::content
