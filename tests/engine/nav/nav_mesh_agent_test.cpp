// Agents moved by the crowd: reaching, stopping, staying on their areas,
// joining and leaving, and repeatable runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/nav/nav_test_scene.h"

namespace fc::test {
namespace {

// Adds a repeatable crowd scenario to the navigation fixture. Starting places and goals depend on
// the agent's index alone, so two runs with equal arguments can be compared position by position.
class NavMeshAgentTest : public NavFixture {
protected:
    // Two groups walking through each other to swap sides; more agents than a crowd first holds.
    std::vector<Vector3> RunCrossing(int count, int frames, std::vector<NavMeshAgent*>* out = nullptr) {
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < count; ++i) {
            // Agents come in pairs, one on each side of a shared row, with rows 2 m apart. Indices
            // 0 and 1 face each other at z = -39; with 80 agents the last pair, 78 and 79, stands
            // at z = 39.
            const float z = -39.0f + static_cast<float>(i / 2) * 2.0f;
            const float x = i % 2 == 0 ? -15.0f : 15.0f;
            NavMeshAgent* a = Agent({x, 0, z});
            a->SetDestination({-x, 0, z});
            agents.push_back(a);
        }
        // Every agent has its destination before the first frame runs, so both groups set off
        // together.
        Step(frames);
        // Positions keep the order of creation, which lets a caller match index i of one run with
        // index i of another.
        std::vector<Vector3> positions;
        for (NavMeshAgent* a : agents) positions.push_back(a->transform().position());
        if (out != nullptr) *out = agents;
        return positions;
    }
};

TEST_F(NavMeshAgentTest, CarFollowsTheRoadRoundTheCornerAndStops) {
    LRoad();
    NavMesh::Build();
    NavMeshAgent* car = Car({5, 0, 5});
    ASSERT_TRUE(car->isOnNavMesh());
    EXPECT_EQ(car->areaMask(), AreaMask(NavArea::Road));
    const Vector3 goal{55, 0, 55};
    ASSERT_TRUE(car->SetDestination(goal));
    EXPECT_TRUE(car->hasPath());

    // Stays false once the car has left the road, so a brief excursion still fails after the car
    // comes back.
    bool stayedOnRoad = true;
    int frames = 0;
    for (; frames < 20 * 60; ++frames) {
        Step();
        stayedOnRoad = stayedOnRoad && OnLRoad(car->transform().position(), 0.4f);
        // Distance and speed are both needed: a car close to the goal may still be rolling. If it
        // never settles, frames ends at 1200 and fails the 960-frame limit below.
        if (car->remainingDistance() <= car->stoppingDistance + 0.05f && car->velocity().magnitude() < 0.05f) break;
    }
    EXPECT_TRUE(stayedOnRoad);
    // About 100 m at 10 m/s, with starting, braking and the turn.
    EXPECT_LT(frames, 16 * 60);
    EXPECT_LT(Vector3::Distance(car->transform().position(), goal), 0.1f);
    EXPECT_TRUE(car->hasPath());
    EXPECT_FALSE(car->pathPending());
}

// One trip along the L road under a given area mask, and whether the car should keep to the road
// throughout.
struct AreaCase {
    const char* name;
    int areaMask;
    bool staysOnRoad;
};

// Between (5, 5) and (55, 55) the road measures about 100 m and the straight line about 71 m. With
// the road alone allowed the car must go round; with every area allowed it is expected to leave
// the road, so the second case fails if the mask is ignored.
TEST_F(NavMeshAgentTest, AreaMaskDecidesWhetherTheCornerIsCut) {
    const AreaCase cases[] = {
        {"road only", AreaMask(NavArea::Road), true},
        {"any area", NavMesh::AllAreas, false},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld();
        LRoad();
        NavMesh::Build();
        NavMeshAgent* car = Car({5, 0, 5});
        // Set before the destination is requested, so that the path is found under this mask.
        car->setAreaMask(c.areaMask);
        ASSERT_TRUE(car->SetDestination({55, 0, 55}));
        bool stayed = true;
        for (int i = 0; i < 15 * 60; ++i) {
            Step();
            stayed = stayed && OnLRoad(car->transform().position(), 0.4f);
        }
        EXPECT_EQ(stayed, c.staysOnRoad);
        EXPECT_LT(Vector3::Distance(car->transform().position(), {55, 0, 55}), 0.1f);
    }
}

TEST_F(NavMeshAgentTest, TheAreaMaskFollowsTheAgentsTypeUntilOneIsSet) {
    LRoad();
    NavMesh::Build();
    NavMeshAgent* car = Car({5, 0, 5});
    ASSERT_TRUE(car->isOnNavMesh());
    EXPECT_EQ(car->areaMask(), AreaMask(NavArea::Road));
    // The type's default changes: the agent in its crowd reads the new one.
    NavMeshAgentType wider = *NavMesh::FindAgentType("Car");
    // The type found above was copied, so this edit has no effect until AddAgentType registers the
    // copy under the same name.
    wider.defaultAreaMask = AreaMask(NavArea::Road) | AreaMask(NavArea::Ground);
    NavMesh::AddAgentType(wider);
    // No step comes between the change and this read, so the agent must not hold on to the mask it
    // joined with.
    EXPECT_EQ(car->areaMask(), wider.defaultAreaMask);
    // Another type named: that type's mask, before and after the agent moves to its crowd.
    car->agentTypeName = "Humanoid";
    const int humanoid = NavMesh::FindAgentType("Humanoid")->defaultAreaMask;
    EXPECT_EQ(car->areaMask(), humanoid);
    Step();
    EXPECT_EQ(car->areaMask(), humanoid);
    // A mask set on the agent itself takes precedence over the default of its type.
    car->setAreaMask(AreaMask(NavArea::Road));
    EXPECT_EQ(car->areaMask(), AreaMask(NavArea::Road));
}

// Two agents walking head-on along one line: how far the first strays from
// the line before they meet, by how carefully it avoids the other.
TEST_F(NavMeshAgentTest, AvoidanceQualitySteersRoundAnAgentComingTheOtherWay) {
    struct Case {
        ObstacleAvoidanceType type;
        bool steersAside;
    };
    const Case cases[] = {
        {ObstacleAvoidanceType::NoObstacleAvoidance, false},
        {ObstacleAvoidanceType::LowQualityObstacleAvoidance, true},
        {ObstacleAvoidanceType::MedQualityObstacleAvoidance, true},
        {ObstacleAvoidanceType::GoodQualityObstacleAvoidance, true},
        {ObstacleAvoidanceType::HighQualityObstacleAvoidance, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        RestartWorld();
        Box({0, 0, 0}, {60, 0.2f, 20}, NavArea::Ground);
        NavMesh::Build();
        NavMeshAgent* walker = Agent({-20, 0, 0});
        // Offset by 0.1 m, the two lines are almost the same, so without steering the agents would
        // run into each other.
        NavMeshAgent* other = Agent({20, 0, 0.1f});
        walker->obstacleAvoidanceType = c.type;
        other->obstacleAvoidanceType = c.type;
        ASSERT_TRUE(walker->SetDestination({20, 0, 0}));
        ASSERT_TRUE(other->SetDestination({-20, 0, 0.1f}));
        // The largest sideways distance so far. The walker's own line is z = 0, so its absolute z
        // is the distance strayed.
        float strayed = 0.0f;
        for (int frame = 0; frame < 20 * 60; ++frame) {
            Step();
            const float apart = Vector3::Distance(walker->transform().position(), other->transform().position());
            // Leaving before the measurement keeps a push from the contact itself out of the
            // result, as does the next check for movement after they have passed.
            if (apart < walker->radius + other->radius) break;                              // they met
            if (walker->transform().position().x > other->transform().position().x) break;  // they passed
            strayed = std::max(strayed, std::fabs(walker->transform().position().z));
        }
        // Without avoidance only the crowd's separation nudges it, a little.
        if (c.steersAside)
            EXPECT_GT(strayed, 0.5f);
        else
            EXPECT_LT(strayed, 0.3f);
    }
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsTheApproachEarly) {
    const float distances[] = {0.0f, 2.5f, 6.0f};
    for (const float stopping : distances) {
        SCOPED_TRACE(stopping);
        RestartWorld();
        Box({0, 0, 0}, {60, 0.2f, 20}, NavArea::Ground);
        NavMesh::Build();
        NavMeshAgent* walker = Agent({-25, 0, 0});
        walker->stoppingDistance = stopping;
        // The goal lies at the height of the box's top, 0.1, so the distance measured below has no
        // height difference in it.
        const Vector3 goal{25, 0.1f, 0};
        ASSERT_TRUE(walker->SetDestination(goal));
        EXPECT_LE(StepUntilArrived(*walker, 30 * 60), 30 * 60);
        Step(120);  // and it stays there
        const float left = Vector3::Distance(walker->transform().position(), goal);
        // The two bounds form a band around the stopping distance: for 2.5 the agent must rest
        // between 2.0 and 2.6 m from the goal. For 0 the lower bound is negative and cannot fail.
        EXPECT_LE(left, stopping + 0.1f);
        EXPECT_GE(left, stopping - 0.5f);
        EXPECT_LT(walker->velocity().magnitude(), 0.01f);
    }
}

TEST_F(NavMeshAgentTest, AgentOffTheMeshStaysPutAndRefusesDestinations) {
    Box({0, 0, 0}, {20, 0.2f, 20}, NavArea::Ground);
    NavMesh::Build();
    // The box reaches 10 m from the origin, so this agent starts far outside it. The destination
    // refused below is on the mesh, which shows that the agent's own place is what counts.
    NavMeshAgent* lost = Agent({100, 0, 100});
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    EXPECT_FALSE(lost->hasPath());
    EXPECT_FALSE(lost->Warp({200, 0, 200}));
    Step(60);
    EXPECT_EQ(lost->transform().position(), Vector3(100, 0, 100));
    EXPECT_EQ(lost->velocity(), Vector3::zero());
    // Zero is also the answer when there is no path, so a remaining distance of zero does not by
    // itself mean that an agent has arrived.
    EXPECT_EQ(lost->remainingDistance(), 0.0f);

    // An unknown agent type is never on a mesh either.
    NavMeshAgent* odd = Agent({0, 0, 0}, "Submarine");
    Step();
    EXPECT_FALSE(odd->isOnNavMesh());
    EXPECT_FALSE(odd->SetDestination({5, 0, 5}));

    // Moved onto the mesh by code, it joins there.
    lost->transform().setPosition({3, 0, 3});
    Step();
    EXPECT_TRUE(lost->isOnNavMesh());
    EXPECT_TRUE(lost->SetDestination({-5, 0, -5}));
}

// One spot to put an agent on: car picks which of the two shared agents moves there, and onMesh is
// the expected answer for its type.
struct PlacementCase {
    const char* name;
    Vector3 position;
    bool car;
    bool onMesh;
};

// On the L road: a car is on its mesh on the road only, a walker on the open ground only.
TEST_F(NavMeshAgentTest, PlacedOffItsAreasAnAgentReportsOffMesh) {
    const PlacementCase cases[] = {
        {"car on the road", {20, 0, 5}, true, true},           {"car on open ground", {20, 0, 35}, true, false},
        {"car beyond the lot", {20, 0, -30}, true, false},     {"walker on open ground", {20, 0, 35}, false, true},
        {"walker beyond the lot", {20, 0, -30}, false, false},
    };
    LRoad();
    NavMesh::Build();
    NavMeshAgent* car = Car({5, 0, 5});
    NavMeshAgent* walker = Agent({20, 0, 35});
    ASSERT_TRUE(car->isOnNavMesh());
    ASSERT_TRUE(walker->isOnNavMesh());
    // The agents are kept from case to case, so the later ones also check that an agent with a
    // destination leaves its mesh and loses its path when moved off its areas.
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* agent = c.car ? car : walker;
        agent->transform().setPosition(c.position);
        // Asked once before a step and once after: the answer has to follow the transform at once
        // and still hold when the crowd has updated.
        EXPECT_EQ(agent->isOnNavMesh(), c.onMesh);
        Step();
        EXPECT_EQ(agent->isOnNavMesh(), c.onMesh);
        // Each type gets a goal on its own areas, so a refusal comes from where the agent stands
        // and not from the goal.
        EXPECT_EQ(agent->SetDestination(c.car ? Vector3{55, 0, 55} : Vector3{20, 0, 40}), c.onMesh);
        if (!c.onMesh) {
            // Left where it was put, not dragged back onto the mesh.
            Step(10);
            EXPECT_EQ(agent->transform().position(), c.position);
            EXPECT_FALSE(agent->hasPath());
        }
    }
}

TEST_F(NavMeshAgentTest, DestinationFarFromTheMeshIsRefused) {
    Box({0, 0, 0}, {20, 0.2f, 20}, NavArea::Ground);
    NavMesh::Build();
    NavMeshAgent* walker = Agent({0, 0, 0});
    ASSERT_TRUE(walker->isOnNavMesh());
    // The mesh ends about 10 m from the origin, which puts this point some 50 m away, too far to
    // be snapped onto it.
    EXPECT_FALSE(walker->SetDestination({60, 0, 0}));
    EXPECT_FALSE(walker->hasPath());
    EXPECT_TRUE(walker->SetDestination({12, 0, 0}));  // a little past the edge snaps onto it
    EXPECT_LT(walker->destination().x, 10.0f);
}

TEST_F(NavMeshAgentTest, StopHoldsTheAgentAndResumeCarriesOn) {
    Box({0, 0, 0}, {60, 0.2f, 20}, NavArea::Ground);
    NavMesh::Build();
    NavMeshAgent* walker = Agent({-25, 0, 0});
    const Vector3 goal{25, 0, 0};
    ASSERT_TRUE(walker->SetDestination(goal));
    Step(60);
    const float before = walker->remainingDistance();
    EXPECT_GT(walker->velocity().magnitude(), 3.0f);

    walker->Stop();
    EXPECT_TRUE(walker->isStopped());
    // Stopping is not instant: the agent gets a second to slow down before its resting place is
    // recorded.
    Step(60);  // braking
    const Vector3 held = walker->transform().position();
    Step(60);
    EXPECT_LT(Vector3::Distance(walker->transform().position(), held), 1e-3f);
    EXPECT_LT(walker->velocity().magnitude(), 1e-3f);
    // Stop keeps the path, so the distance left still counts: shorter than before the stop, but
    // well over half of the 50 m trip.
    EXPECT_TRUE(walker->hasPath());
    EXPECT_LT(walker->remainingDistance(), before);
    EXPECT_GT(walker->remainingDistance(), 30.0f);

    // A new destination while stopped is kept but does not start it.
    ASSERT_TRUE(walker->SetDestination({25, 0, 5}));
    Step(30);
    EXPECT_LT(Vector3::Distance(walker->transform().position(), held), 1e-3f);

    walker->setIsStopped(false);
    EXPECT_FALSE(walker->isStopped());
    EXPECT_LE(StepUntilArrived(*walker, 20 * 60), 20 * 60);
    // The agent must end at z = 5, the destination given while it was stopped, and not at the
    // first goal.
    EXPECT_LT(Vector3::Distance(walker->transform().position(), {25, 0.1f, 5}), 0.1f);
}

TEST_F(NavMeshAgentTest, AStoppedAgentHoldsItsPlaceWhileAnotherGetsByIt) {
    Box({0, 0, 0}, {60, 0.2f, 20}, NavArea::Ground);
    NavMesh::Build();
    NavMeshAgent* waiting = Agent({0, 0, 0});
    // The destination gives the agent somewhere to go, so it is Stop that holds it here and not
    // the lack of a path.
    ASSERT_TRUE(waiting->SetDestination({20, 0, 0}));
    waiting->Stop();
    NavMeshAgent* passing = Agent({-20, 0, 0.5f});
    const Vector3 goal{20, 0, 0.5f};
    ASSERT_TRUE(passing->SetDestination(goal));
    // Lets both agents settle on the mesh first, so that an initial adjustment is not counted as a
    // push.
    Step(2);
    const Vector3 held = waiting->transform().position();
    float pushed = 0.0f;
    for (int frame = 0; frame < 20 * 60 && passing->remainingDistance() > 0.2f; ++frame) {
        Step();
        // Keeps the largest displacement over the whole passage; comparing the end positions alone
        // would miss an agent that stepped aside and came back.
        pushed = std::max(pushed, Vector3::Distance(waiting->transform().position(), held));
    }
    EXPECT_LT(passing->remainingDistance(), 0.2f) << "it got by";
    EXPECT_LT(pushed, 0.5f) << "the one standing did not go dodging";
}

TEST_F(NavMeshAgentTest, RemainingDistanceShrinksAlongThePath) {
    LRoad();
    NavMesh::Build();
    NavMeshAgent* car = Car({5, 0, 5});
    ASSERT_TRUE(car->SetDestination({55, 0, 55}));
    Step();
    NavMeshPath path;
    // Finds the same route apart from the agent, with the same type and area, so that the sum of
    // its corner-to-corner lengths can serve as the expected distance.
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 5}, {55, 0, 55}, AreaMask(NavArea::Road), path, "Car"));
    float pathLength = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i)
        pathLength += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    EXPECT_NEAR(car->remainingDistance(), pathLength, 2.0f);

    float last = car->remainingDistance();
    for (int i = 0; i < 12 * 60; i += 10) {
        Step(10);
        const float now = car->remainingDistance();
        // Sampled every 10 frames, the distance may rise by no more than 1 cm, which leaves room
        // for small corrections while the path is followed.
        EXPECT_LE(now, last + 0.01f);
        last = now;
    }
    EXPECT_LT(last, 0.05f);
}

TEST_F(NavMeshAgentTest, ObjectTurnsToFaceItsMotionAtItsAngularSpeed) {
    LRoad();
    NavMesh::Build();
    NavMeshAgent* car = Car({5, 0, 5});
    car->angularSpeed = 90.0f;
    // The first leg runs along +x, a quarter turn from here. At 90 degrees a second that takes
    // about one second, so the car is still turning during the 30 frames checked below.
    car->transform().setEulerAngles({0, 180, 0});  // facing away from the road ahead (-z)
    Step();
    ASSERT_TRUE(car->SetDestination({55, 0, 55}));
    Quaternion previous = car->transform().rotation();
    for (int i = 0; i < 30; ++i) {
        Step();
        // Never faster than 90 degrees a second.
        EXPECT_LE(Quaternion::Angle(previous, car->transform().rotation()), 90.0f / 60.0f + 0.01f);
        previous = car->transform().rotation();
    }
    Step(120);
    EXPECT_GT(Vector3::Dot(car->transform().forward(), Vector3::right()), 0.98f);  // down the x leg
    Step(5 * 60);
    EXPECT_GT(Vector3::Dot(car->transform().forward(), Vector3::forward()), 0.98f);  // up the z leg
    EXPECT_NEAR(car->transform().eulerAngles().x, 0.0f, 0.01f);                      // turning about y only

    car->updateRotation = false;
    const Quaternion fixed = car->transform().rotation();
    // Puts the car back on the x leg and sends it towards -x while it still faces +z, so it would
    // have to turn if updateRotation were ignored.
    car->Warp({20, 0, 5});
    ASSERT_TRUE(car->SetDestination({5, 0, 5}));
    Step(60);
    EXPECT_EQ(car->transform().rotation(), fixed);
}

TEST_F(NavMeshAgentTest, BaseOffsetAndUpdatePosition) {
    Box({0, 0, 0}, {40, 0.2f, 20}, NavArea::Ground);
    NavMesh::Build();
    NavMeshAgent* walker = Agent({-10, 1.0f, 0});
    walker->baseOffset = 1.0f;
    Step();
    // The transform sits baseOffset above the surface: 0.1 + 1.0 = 1.1.
    EXPECT_NEAR(walker->transform().position().y, 1.1f, 0.05f);  // the box top is at 0.1
    ASSERT_TRUE(walker->SetDestination({10, 0, 0}));

    // From here the crowd goes on moving the agent, but its position is no longer written to the
    // transform.
    walker->updatePosition = false;
    const Vector3 parked = walker->transform().position();
    Step(60);
    EXPECT_EQ(walker->transform().position(), parked);
    EXPECT_GT(walker->velocity().magnitude(), 1.0f);  // the agent itself still moves
}

TEST_F(NavMeshAgentTest, WarpAndMovesByCodeTakeTheAgentAlong) {
    Box({0, 0, 0}, {60, 0.2f, 20}, NavArea::Ground);
    NavMesh::Build();
    NavMeshAgent* walker = Agent({-20, 0, 0});
    ASSERT_TRUE(walker->SetDestination({20, 0, 0}));
    Step(30);

    // Warp moves the transform at once and drops the path, so the agent must still be there 30
    // frames later.
    ASSERT_TRUE(walker->Warp({10, 0, 5}));
    EXPECT_NEAR(Vector3::Distance(walker->transform().position(), {10, 0.1f, 5}), 0.0f, 0.05f);
    EXPECT_FALSE(walker->hasPath());
    Step(30);
    EXPECT_NEAR(Vector3::Distance(walker->transform().position(), {10, 0.1f, 5}), 0.0f, 0.05f);

    // Moving the transform keeps the destination.
    ASSERT_TRUE(walker->SetDestination({20, 0, 0}));
    walker->transform().setPosition({-20, 0, -5});
    Step();
    // One frame of walking covers far less than a metre, so the agent must have carried on from
    // its new place and not been pulled back to the old one.
    EXPECT_LT(walker->transform().position().x, -19.0f);
    EXPECT_TRUE(walker->hasPath());
    EXPECT_LE(StepUntilArrived(*walker, 20 * 60), 20 * 60);
    EXPECT_LT(Vector3::Distance(walker->transform().position(), {20, 0.1f, 0}), 0.1f);

    walker->ResetPath();
    EXPECT_FALSE(walker->hasPath());
    EXPECT_EQ(walker->remainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, DisabledAgentsLeaveAndRejoinWhereTheyAre) {
    Box({0, 0, 0}, {60, 0.2f, 20}, NavArea::Ground);
    NavMesh::Build();
    NavMeshAgent* walker = Agent({-20, 0, 0});
    ASSERT_TRUE(walker->SetDestination({20, 0, 0}));
    Step(30);
    walker->setEnabled(false);
    // Leaving takes effect as soon as the component is disabled, with no step in between.
    EXPECT_FALSE(walker->isOnNavMesh());
    const Vector3 left = walker->transform().position();
    Step(30);
    EXPECT_EQ(walker->transform().position(), left);

    // Moved while it is out of the crowd, so it has to rejoin at this spot and not where it left.
    walker->transform().setPosition({0, 0, 5});
    walker->setEnabled(true);
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_NEAR(walker->transform().position().x, 0.0f, 1e-3f);
    EXPECT_LE(StepUntilArrived(*walker, 20 * 60), 20 * 60);  // the destination survived

    walker->gameObject().SetActive(false);
    EXPECT_FALSE(walker->isOnNavMesh());
    walker->gameObject().SetActive(true);
    EXPECT_TRUE(walker->isOnNavMesh());

    Destroy(walker->gameObject());
    // The object is looked for after two more frames, which gives the destruction time to take
    // effect.
    Step(2);
    EXPECT_EQ(FindObjectOfType<NavMeshAgent>(), nullptr);
}

TEST_F(NavMeshAgentTest, RebuildingTheMeshKeepsAgentsAndOpensNewGround) {
    Box({0, 0, 0}, {20, 0.2f, 20}, NavArea::Ground);
    NavMesh::Build();
    NavMeshAgent* walker = Agent({-5, 0, 0});
    EXPECT_FALSE(walker->SetDestination({40, 0, 0}));

    // This box covers x from 10 to 40 and meets the first one at its edge, x = 10, so the two
    // surfaces join into one walkable strip.
    Box({25, 0, 0}, {30, 0.2f, 6}, NavArea::Ground);  // a path to new ground
    NavMesh::Build();
    EXPECT_TRUE(walker->isOnNavMesh());
    ASSERT_TRUE(walker->SetDestination({38, 0, 0}));
    EXPECT_LE(StepUntilArrived(*walker, 30 * 60), 30 * 60);
    EXPECT_LT(Vector3::Distance(walker->transform().position(), {38, 0.1f, 0}), 0.1f);

    // A rebuild while walking keeps the destination.
    ASSERT_TRUE(walker->SetDestination({-5, 0, 5}));
    Step(30);
    // Nothing has changed in the sources; what matters is that agents already walking are carried
    // over to the new build with their destinations.
    NavMesh::Build();
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_TRUE(walker->hasPath());
    EXPECT_LE(StepUntilArrived(*walker, 30 * 60), 30 * 60);
    EXPECT_LT(Vector3::Distance(walker->transform().position(), {-5, 0.1f, 5}), 0.1f);
}

TEST_F(NavMeshAgentTest, AgentsInASceneJoinOnceItHasLoaded) {
    world().RegisterScene("NavWalk", [this] {
        Box({0, 0, 0}, {40, 0.2f, 40}, NavArea::Sidewalk);
        Agent({-10, 0, 0});
    });
    // The test makes no Build call of its own: loading the scene has to provide the mesh and put
    // the agent on it.
    LoadScene("NavWalk");
    NavMeshAgent* walker = FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_TRUE(walker->SetDestination({10, 0, 10}));
}

TEST_F(NavMeshAgentTest, CrowdsGrowAndRunsRepeat) {
    Box({0, 0, 0}, {100, 0.2f, 100}, NavArea::Ground);
    NavMesh::Build();
    std::vector<NavMeshAgent*> agents;
    const std::vector<Vector3> first = RunCrossing(80, 15 * 60, &agents);
    int onMesh = 0, arrived = 0;
    for (NavMeshAgent* a : agents) {
        onMesh += a->isOnNavMesh() ? 1 : 0;
        // An agent within 1 m of its destination counts as arrived, because neighbours may crowd
        // it. At least 76 of the 80 must make it, while all of them must stay on the mesh.
        arrived += Vector3::Distance(a->transform().position(), a->destination()) < 1.0f ? 1 : 0;
    }
    EXPECT_EQ(onMesh, 80);
    EXPECT_GE(arrived, 76);

    // The agents collected above belong to the old world; from here on the copied positions are
    // what gets used.
    RestartWorld();
    Box({0, 0, 0}, {100, 0.2f, 100}, NavArea::Ground);
    NavMesh::Build();
    const std::vector<Vector3> second = RunCrossing(80, 15 * 60);
    ASSERT_EQ(first.size(), second.size());
    // The comparison is exact, with no tolerance: any difference in the order or the arithmetic of
    // the updates would grow over 900 frames and show up here.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "agent " << i;
}

}  // namespace
}  // namespace fc::test
