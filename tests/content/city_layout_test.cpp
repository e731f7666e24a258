/*
 * Generates city plans from the location settings and checks them as plain data, with no world or
 * scene. The tests share no state: each plans its own cities, and OnAnyRoad answers the common
 * question for fire sites, car points and the start. Between them they hold a plan to being
 * repeatable from its seed, having fire sites near a street, linking its traffic lanes and closing
 * its ground with walls.
 */
#include "content/location/city_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace firecity::content {
namespace {

// Looks at x and z only, so height does not matter, and a point exactly on a road's edge counts as
// on it. A road 10 wide centred on x 0 takes in x from -5 to 5.
bool OnAnyRoad(const CityLayout& c, fc::Vector3 p) {
    for (const Box& r : c.roads)
        if (std::abs(p.x - r.center.x) <= r.size.x * 0.5f && std::abs(p.z - r.center.z) <= r.size.z * 0.5f) return true;
    return false;
}

TEST(CityLayout, TheSameSeedPlansTheSameCity) {
    for (const LocationSettings& s : Locations()) {
        const CityLayout a = GenerateCity(s);
        const CityLayout b = GenerateCity(s);
        ASSERT_EQ(a.buildings.size(), b.buildings.size()) << s.name;
        for (size_t i = 0; i < a.buildings.size(); ++i) EXPECT_EQ(a.buildings[i].size, b.buildings[i].size);
        ASSERT_EQ(a.fireSites.size(), b.fireSites.size());
        for (size_t i = 0; i < a.fireSites.size(); ++i) EXPECT_EQ(a.fireSites[i].position, b.fireSites[i].position);
    }
    LocationSettings other = Locations()[0];
    other.seed += 1;
    const CityLayout a = GenerateCity(Locations()[0]);
    const CityLayout b = GenerateCity(other);
    bool differs = a.buildings.size() != b.buildings.size();
    // Cities with unequal counts differ already and skip the loop, which also keeps the index
    // within both lists; otherwise the first unequal size ends it.
    for (size_t i = 0; !differs && i < a.buildings.size(); ++i) differs = !(a.buildings[i].size == b.buildings[i].size);
    EXPECT_TRUE(differs);
}

TEST(CityLayout, EveryLocationHasEnoughDistinctFireSitesNearAStreet) {
    for (const LocationSettings& s : Locations()) {
        const CityLayout c = GenerateCity(s);
        EXPECT_GE(c.fireSites.size(), 10u) << s.name;
        std::set<std::pair<float, float>> seen;
        for (const FireSite& f : c.fireSites) {
            // The insert reports false for a pair already in the set. Height is left out, so two
            // sites above each other count as the same.
            EXPECT_TRUE(seen.insert({f.position.x, f.position.z}).second) << "a facade chosen twice in " << s.name;
            // A fire engine parked in the nearest lane can reach the facade with its jet.
            const fc::Vector3 probe = f.position + f.facing * (s.sidewalkWidth + 2.0f);
            EXPECT_TRUE(OnAnyRoad(c, probe)) << s.name;
        }
    }
}

TEST(CityLayout, CarPointsFormALinkedLaneNetworkOnTheRoads) {
    const CityLayout c = GenerateCity(Locations()[0]);
    ASSERT_FALSE(c.carPoints.empty());
    std::vector<int> incoming(c.carPoints.size(), 0);
    for (const CarPoint& p : c.carPoints) {
        EXPECT_TRUE(OnAnyRoad(c, p.position));
        ASSERT_FALSE(p.next.empty());
        for (int n : p.next) {
            // The range is asserted first because the number becomes an index into incoming below.
            ASSERT_GE(n, 0);
            ASSERT_LT(n, static_cast<int>(c.carPoints.size()));
            ++incoming[static_cast<size_t>(n)];
        }
    }
    // Each point was shown above to lead somewhere; this shows that each is also led to from some
    // point.
    for (int count : incoming) EXPECT_GT(count, 0);  // no point is a dead end for the traffic
    EXPECT_TRUE(OnAnyRoad(c, c.playerStart));
    // A row of n blocks has n + 1 streets: 3 by 2 blocks give 4 times 3, or 12 crossings.
    EXPECT_EQ(c.crossings.size(), static_cast<size_t>((c.settings.blocksX + 1) * (c.settings.blocksZ + 1)));
}

// The engine starts on a street along x, so its first press of the throttle moves it along x;
// and the world is closed: a wall round the ground holds the streets, the lake and the start.
TEST(CityLayout, TheStartIsOnAStreetAlongXAndAWallClosesTheGround) {
    for (const LocationSettings& s : Locations()) {
        SCOPED_TRACE(s.name);
        const CityLayout c = GenerateCity(s);
        EXPECT_NEAR(std::abs(c.playerHeading.x), 1.0f, 1e-6f);
        EXPECT_TRUE(OnAnyRoad(c, c.playerStart));
        EXPECT_TRUE(OnAnyRoad(c, c.playerStart + c.playerHeading * 30.0f)) << "a street ahead, not a kerb";

        ASSERT_EQ(c.edgeWalls.size(), 4u);
        // The extremes start reversed so that the first wall replaces them all. The limits come
        // from the walls' centres, not their inner faces.
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        for (const Box& w : c.edgeWalls) {
            x0 = std::min(x0, w.center.x);
            x1 = std::max(x1, w.center.x);
            z0 = std::min(z0, w.center.z);
            z1 = std::max(z1, w.center.z);
            EXPECT_GE(w.size.y, 2.0f) << "higher than a bumper";
        }
        const auto inside = [&](const Box& b) {
            return b.center.x - b.size.x * 0.5f > x0 && b.center.x + b.size.x * 0.5f < x1 &&
                   b.center.z - b.size.z * 0.5f > z0 && b.center.z + b.size.z * 0.5f < z1;
        };
        for (const Box& r : c.roads) EXPECT_TRUE(inside(r));
        if (c.hasLake) {
            EXPECT_TRUE(inside(c.lake));
        }
        // Each wall spans its whole side, corner to corner.
        for (const Box& w : c.edgeWalls) EXPECT_GE(std::max(w.size.x, w.size.z), std::min(x1 - x0, z1 - z0));
        // And the ground reaches the walls.
        EXPECT_GE(c.ground.size.x, x1 - x0 - 0.01f);
        EXPECT_GE(c.ground.size.z, z1 - z0 - 0.01f);
    }
}

}  // namespace
}  // namespace firecity::content
