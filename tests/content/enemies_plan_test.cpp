// Where each town puts its police: spawners a street or two from the start,
// the boss farther off, health packs on the pavements, parked traffic out of
// sight.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/location/enemies.h"

namespace firecity::content {
namespace {

float Flat(fc::Vector3 a, fc::Vector3 b) {
    a.y = b.y = 0;
    return fc::Vector3::Distance(a, b);
}

TEST(EnemyPlan, EveryTownHasItsPoliceWhereThePlayerMeetsThem) {
    for (const LocationSettings& settings : Locations()) {
        SCOPED_TRACE(settings.name);
        const CityLayout c = GenerateCity(settings);
        const EnemyPlan plan = PlanEnemies(c);
        ASSERT_FALSE(plan.spawners.empty());
        for (const fc::Vector3& p : plan.spawners) {
            EXPECT_GE(Flat(p, c.playerStart), 50.0f);
            EXPECT_LE(Flat(p, c.playerStart), 150.0f);
            // On a crossing, where the cops can walk every way.
            EXPECT_TRUE(
                std::any_of(c.crossings.begin(), c.crossings.end(), [&](fc::Vector3 x) { return Flat(x, p) < 0.01f; }));
        }
        EXPECT_GE(Flat(plan.boss, c.playerStart), 90.0f);
        EXPECT_FALSE(plan.healthPacks.empty());
        for (const fc::Vector3& p : plan.healthPacks)
            EXPECT_TRUE(std::find(c.manPoints.begin(), c.manPoints.end(), p) != c.manPoints.end());
        ASSERT_GE(plan.parkedRun.size(), 2u);
        for (int i : plan.parkedRun) {
            const float d = Flat(c.carPoints[static_cast<size_t>(i)].position, c.playerStart);
            EXPECT_GT(d, 120.0f);  // out of sight
            EXPECT_LT(d, 140.0f);  // and kept by the town's traffic
        }
    }
}

}  // namespace
}  // namespace firecity::content
