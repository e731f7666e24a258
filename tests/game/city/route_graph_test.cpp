// The lane graph the autopilot and path followers route over.
#include "game/city/route_graph.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "game/city/point_car.h"
#include "game/flow/object_names.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

// A one-way loop round a 100 m block: 0 -> 1 -> 2 -> 3 -> 0, with a short
// turn 1 -> 4 across a crossing and a node 5 nothing leads to.
RouteGraph Block() {
    RouteGraph g;
    g.Add({0, 0, 0}, {1});
    g.Add({100, 0, 0}, {2, 4});
    g.Add({100, 0, 100}, {3});
    g.Add({0, 0, 100}, {0});
    g.Add({105, 0, -5}, {});
    g.Add({50, 0, 300}, {0});
    return g;
}

TEST(RouteGraph, ShortestPathFollowsTheOneWayLinks) {
    const RouteGraph g = Block();
    EXPECT_EQ(g.ShortestPath(0, 3), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(g.ShortestPath(3, 2), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(g.ShortestPath(2, 2), (std::vector<int>{2}));
    // Nothing leads to 5, and out-of-range nodes have no way at all.
    EXPECT_TRUE(g.ShortestPath(0, 5).empty());
    EXPECT_TRUE(g.ShortestPath(-1, 2).empty());
    EXPECT_TRUE(g.ShortestPath(0, 99).empty());
}

TEST(RouteGraph, NearestLaneSkipsTurnsAcrossACrossing) {
    const RouteGraph g = Block();
    const auto lane = g.NearestLane({104, 0, 40});
    ASSERT_TRUE(lane.has_value());
    EXPECT_EQ(lane->from, 1);
    EXPECT_EQ(lane->to, 2);
    EXPECT_NEAR(lane->along, 0.4f, 1e-4f);
    EXPECT_NEAR(lane->distance, 4.0f, 1e-4f);
    // Right by the short turn 1 -> 4: still a real lane is chosen.
    const auto nearTurn = g.NearestLane({103, 0, -3});
    ASSERT_TRUE(nearTurn.has_value());
    EXPECT_NE(nearTurn->to, 4);
    EXPECT_FALSE(RouteGraph().NearestLane({0, 0, 0}).has_value());
}

TEST(RouteGraph, LanesNearASpotComeNearestFirstWithBothSidesOfAStreet) {
    // A street with a lane each way, 8 m apart, and a far lane round the block.
    RouteGraph g;
    g.Add({0, 0, 0}, {1});
    g.Add({100, 0, 0}, {});
    g.Add({100, 0, 8}, {3});
    g.Add({0, 0, 8}, {4});
    g.Add({0, 0, 100}, {});
    const auto lanes = g.LanesNear({40, 0, 12}, 13.0f);
    ASSERT_EQ(lanes.size(), 2u);
    EXPECT_EQ(lanes[0].from, 2);
    EXPECT_NEAR(lanes[0].distance, 4.0f, 1e-4f);
    EXPECT_NEAR(lanes[0].along, 0.6f, 1e-4f);
    EXPECT_EQ(lanes[1].from, 0);
    EXPECT_NEAR(lanes[1].distance, 12.0f, 1e-4f);
    EXPECT_TRUE(g.LanesNear({40, 0, 50}, 5.0f).empty());
    EXPECT_NEAR(g.Length({0, 1}), 100.0f, 1e-3f);
    EXPECT_NEAR(g.Length({2, 3, 4}), 192.0f, 1e-3f);
    EXPECT_EQ(g.Length({}), 0.0f);
}

TEST(RouteGraph, NodeAheadPrefersWhatLiesInFront) {
    const RouteGraph g = Block();
    // At (30, 0, 0): node 0 is 30 m behind, node 1 70 m ahead; a node
    // behind counts 60 m further, so turning round wins only when it is close.
    EXPECT_EQ(g.NodeAhead({30, 0, 0}, {1, 0, 0}), 1);
    EXPECT_EQ(g.NodeAhead({30, 0, 0}, {-1, 0, 0}), 0);
    EXPECT_EQ(g.NodeAhead({10, 0, 0}, {1, 0, 0}), 0);
}

using RouteGraphScene = fc::test::WorldFixture;

TEST_F(RouteGraphScene, FromSceneLinksTheCarPointsInCreationOrder) {
    fc::GameObject* a = fc::GameObject::Create(Names::PointCar);
    fc::GameObject* b = fc::GameObject::Create(Names::PointCar);
    fc::GameObject* other = fc::GameObject::Create("not_a_point");
    other->AddComponent<Point_car>();
    a->transform().setPosition({0, 0, 0});
    b->transform().setPosition({0, 0, 50});
    a->AddComponent<Point_car>()->next.emplace_back(b);
    b->AddComponent<Point_car>()->next.emplace_back(other);  // a link to no point of the graph is dropped
    const RouteGraph g = RouteGraph::FromScene();
    ASSERT_EQ(g.nodes().size(), 2u);
    EXPECT_EQ(g.node(0).next, (std::vector<int>{1}));
    EXPECT_TRUE(g.node(1).next.empty());
    EXPECT_FLOAT_EQ(g.node(1).position.z, 50.0f);
}

}  // namespace
}  // namespace firecity
