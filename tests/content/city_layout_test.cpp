#include "content/location/city_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace firecity::content {
namespace {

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
    for (size_t i = 0; !differs && i < a.buildings.size(); ++i) differs = !(a.buildings[i].size == b.buildings[i].size);
    EXPECT_TRUE(differs);
}

TEST(CityLayout, EveryLocationHasEnoughDistinctFireSitesNearAStreet) {
    for (const LocationSettings& s : Locations()) {
        const CityLayout c = GenerateCity(s);
        EXPECT_GE(c.fireSites.size(), 10u) << s.name;
        std::set<std::pair<float, float>> seen;
        for (const FireSite& f : c.fireSites) {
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
            ASSERT_GE(n, 0);
            ASSERT_LT(n, static_cast<int>(c.carPoints.size()));
            ++incoming[static_cast<size_t>(n)];
        }
    }
    for (int count : incoming) EXPECT_GT(count, 0);  // no point is a dead end for the traffic
    EXPECT_TRUE(OnAnyRoad(c, c.playerStart));
    EXPECT_EQ(c.crossings.size(), static_cast<size_t>((c.settings.blocksX + 1) * (c.settings.blocksZ + 1)));
}

}  // namespace
}  // namespace firecity::content
