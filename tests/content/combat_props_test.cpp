#include "content/location/combat_props.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/location/city_layout.h"

namespace firecity::content {
namespace {

// The nearest any building comes to the south field, from the north.
float SouthmostBuilding(const CityLayout& c) {
    float z = c.max.z;
    for (const Box& b : c.buildings) z = std::min(z, b.center.z - b.size.z * 0.5f);
    return z;
}

bool OnGround(const CityLayout& c, fc::Vector3 p) {
    return std::abs(p.x - c.ground.center.x) < c.ground.size.x * 0.5f &&
           std::abs(p.z - c.ground.center.z) < c.ground.size.z * 0.5f;
}

TEST(CombatProps, EveryTownHasAHelicopterRouteClearOfItsBuildingsAndPropsOnItsGround) {
    for (const LocationSettings& s : Locations()) {
        SCOPED_TRACE(s.name);
        const CityLayout c = GenerateCity(s);
        const CombatPropsPlan plan = PlanCombatProps(c);
        ASSERT_GE(plan.waypoints.size(), 3u);
        // One flying height; the route, and the 10 m a turn may overshoot it, stays south of every building
        // and over the town's ground.
        const float edge = SouthmostBuilding(c);
        for (const fc::Vector3& w : plan.waypoints) {
            EXPECT_EQ(w.y, plan.waypoints[0].y);
            EXPECT_LT(w.z + 10.0f, edge);
            EXPECT_TRUE(OnGround(c, w));
        }
        EXPECT_EQ(plan.helicopterStart.y, plan.waypoints[0].y);
        EXPECT_LT(plan.helicopterStart.z + 10.0f, edge);
        // The gun's reach gets down to a player on the ground.
        EXPECT_GT(plan.gunReach, plan.waypoints[0].y + 5.0f);

        EXPECT_GE(plan.turrets.size(), 2u);
        EXPECT_FALSE(plan.hangingSigns.empty());
        for (const auto* list : {&plan.turrets, &plan.spinningSigns, &plan.hangingSigns})
            for (const PropPlace& p : *list) {
                EXPECT_TRUE(OnGround(c, p.position));
                EXPECT_LT(p.position.z, edge) << "on the field, not in a block";
                const float dx = p.position.x - c.playerStart.x, dz = p.position.z - c.playerStart.z;
                EXPECT_GT(std::sqrt(dx * dx + dz * dz), 15.0f) << "clear of the start";
            }
        // A hanging sign's arm reaches over the near lane of the south street.
        for (const PropPlace& p : plan.hangingSigns) {
            const float over = p.position.z + 2.8f;
            EXPECT_GT(over, c.StreetZ(0) - c.roadWidth * 0.5f);
            EXPECT_LT(over, c.StreetZ(0));
        }
    }
}

TEST(CombatProps, TheSameTownPlansTheSameProps) {
    const CityLayout c = GenerateCity(Locations()[0]);
    const CombatPropsPlan a = PlanCombatProps(c), b = PlanCombatProps(c);
    ASSERT_EQ(a.waypoints.size(), b.waypoints.size());
    for (size_t i = 0; i < a.waypoints.size(); ++i) EXPECT_EQ(a.waypoints[i], b.waypoints[i]);
    ASSERT_EQ(a.turrets.size(), b.turrets.size());
    for (size_t i = 0; i < a.turrets.size(); ++i) EXPECT_EQ(a.turrets[i].position, b.turrets[i].position);
}

}  // namespace
}  // namespace firecity::content
