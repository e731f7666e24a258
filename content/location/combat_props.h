#pragma once
// The combat props of a town, planned from its city plan and seed, then built:
// the police helicopter's waypoints (trigger spheres tagged "WP") over the
// field south of the town, where its flight crosses no building and a player
// who steps out at the start sees it overhead; the helicopter itself, at the
// waypoints' height; gun turrets on that field beside the south street, one of
// them ahead of the start; spinning signs; and signs hung over the south
// street's lanes that the fire engine knocks down.
#include <vector>

#include "content/location/city_layout.h"

namespace fc {
class Transform;
}

namespace firecity::content {

struct PropPlace {
    fc::Vector3 position;  // on the ground
    float yaw = 0;         // degrees
};

struct CombatPropsPlan {
    std::vector<fc::Vector3> waypoints;  // all at the flying height
    fc::Vector3 helicopterStart;
    float gunReach = 0;  // the helicopter gun's trigger radius
    std::vector<PropPlace> turrets;
    std::vector<PropPlace> spinningSigns;
    std::vector<PropPlace> hangingSigns;  // +z of the pole's yaw reaches over the lane
};

CombatPropsPlan PlanCombatProps(const CityLayout& city);
void BuildCombatProps(const CombatPropsPlan& plan, fc::Transform& parent);

}  // namespace firecity::content
