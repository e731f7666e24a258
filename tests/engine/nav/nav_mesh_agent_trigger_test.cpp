// A walking agent is a mover for physics: its colliders meet static triggers
// (and its own triggers meet static colliders) with enter, stay and exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/nav/nav_test_scene.h"

namespace fc::test {
namespace {

// Records what reaches its object, stays folded into one entry.
class ContactLog : public Component {
public:
    std::vector<std::string> calls;
    int stays = 0;
    void OnTriggerEnter(Collider& c) override { calls.push_back("Enter:" + c.name()); }
    void OnTriggerStay(Collider& c) override {
        ++stays;
        if (calls.empty() || calls.back() != "Stay:" + c.name()) calls.push_back("Stay:" + c.name());
    }
    void OnTriggerExit(Collider& c) override { calls.push_back("Exit:" + c.name()); }
};

std::vector<std::string> Passage(const std::string& other) {
    return {"Enter:" + other, "Stay:" + other, "Exit:" + other};
}

enum class Arrival {
    ColliderWithAgent,  // body collider and agent added together
    AgentAddedLater,    // the collider was already in the world as a static one
    AgentReenabled,     // disabled for a while, enabled before the walk
    TriggerOnAgent,     // the agent carries the trigger, the zone is solid
    TriggersOnBoth,     // a car's trigger passing a waypoint's trigger
};

struct TriggerCase {
    const char* name;
    Arrival arrival;
};

// A 4 x 2 x 4 zone centred at `at`, for the walkers to cross, with a log of what reaches it.
class ZoneFixture : public NavFixture {
protected:
    ContactLog* MakeZone(Vector3 at, bool trigger = true) {
        GameObject* zone = Make("Zone");
        zone->transform().setPosition(at);
        auto* box = zone->AddComponent<BoxCollider>();
        box->setSize({4, 2, 4});
        box->isTrigger = trigger;
        return zone->AddComponent<ContactLog>();
    }
};

class NavAgentTriggerTest : public ZoneFixture, public ::testing::WithParamInterface<TriggerCase> {};
class NavAgentMoverTest : public ZoneFixture {};

TEST_P(NavAgentTriggerTest, WalkingThroughAStaticZoneGivesEnterStayExitOnceEach) {
    const Arrival arrival = GetParam().arrival;
    const bool agentIsTrigger = arrival == Arrival::TriggerOnAgent || arrival == Arrival::TriggersOnBoth;
    const bool zoneIsTrigger = arrival != Arrival::TriggerOnAgent;
    Box({0, -0.1f, 0}, {60, 0.2f, 10}, NavArea::Ground);
    NavMesh::Build();

    ContactLog* zoneLog = MakeZone({0, 1, 0}, zoneIsTrigger);

    GameObject* walker = Make("Walker");
    walker->transform().setPosition({-15, 0, 0});
    auto* body = walker->AddComponent<CapsuleCollider>();
    body->setCenter({0, 1, 0});
    body->setRadius(0.4f);
    body->setHeight(1.8f);
    body->isTrigger = agentIsTrigger;
    auto* walkerLog = walker->AddComponent<ContactLog>();
    if (arrival == Arrival::AgentAddedLater) Step(10);
    auto* agent = walker->AddComponent<NavMeshAgent>();
    if (arrival == Arrival::AgentReenabled) {
        agent->setEnabled(false);
        Step(10);
        agent->setEnabled(true);
    }
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));

    EXPECT_LE(StepUntilArrived(*agent, 20 * 60), 20 * 60);
    EXPECT_EQ(zoneLog->calls, Passage("Walker"));
    EXPECT_EQ(walkerLog->calls, Passage("Zone"));
    // 4.8 m of overlap (zone plus capsule) at 3.5 m/s is about 69 steps of 0.02 s.
    EXPECT_GT(zoneLog->stays, 55);
    EXPECT_LT(zoneLog->stays, 85);
    EXPECT_TRUE(PhysicsWorld::IsMover(*body));
}

INSTANTIATE_TEST_SUITE_P(Setups, NavAgentTriggerTest,
                         ::testing::Values(TriggerCase{"ColliderWithAgent", Arrival::ColliderWithAgent},
                                           TriggerCase{"AgentAddedLater", Arrival::AgentAddedLater},
                                           TriggerCase{"AgentReenabled", Arrival::AgentReenabled},
                                           TriggerCase{"TriggerOnAgent", Arrival::TriggerOnAgent},
                                           TriggerCase{"TriggersOnBoth", Arrival::TriggersOnBoth}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the agent is gone its collider is a plain static one again: a static
// pair never reports, so a zone moved onto it stays silent.
TEST_F(NavAgentMoverTest, RemovedAgentLeavesAStaticCollider) {
    Box({0, -0.1f, 0}, {60, 0.2f, 10}, NavArea::Ground);
    NavMesh::Build();
    GameObject* walker = Make("Walker");
    walker->transform().setPosition({-15, 0, 0});
    walker->AddComponent<SphereCollider>()->setCenter({0, 1, 0});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    Step(5);
    ASSERT_TRUE(PhysicsWorld::IsMover(*walker->GetComponent<SphereCollider>()));
    Destroy(agent);
    Step(5);
    EXPECT_FALSE(PhysicsWorld::IsMover(*walker->GetComponent<SphereCollider>()));

    ContactLog* zoneLog = MakeZone({-15, 1, 0});
    Step(30);
    EXPECT_TRUE(zoneLog->calls.empty());
}

// An agent that stops moving no longer counts: disabled inside a zone it
// leaves with one exit, enabled again it enters anew.
TEST_F(NavAgentMoverTest, AgentDisabledInsideAZoneExitsAndEntersAgainWhenEnabled) {
    Box({0, -0.1f, 0}, {60, 0.2f, 10}, NavArea::Ground);
    NavMesh::Build();
    ContactLog* zoneLog = MakeZone({0, 1, 0});
    GameObject* walker = Make("Walker");
    walker->transform().setPosition({-15, 0, 0});
    walker->AddComponent<SphereCollider>()->setCenter({0, 1, 0});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
    EXPECT_LE(StepUntilArrived(*agent, 20 * 60), 20 * 60);
    Step(10);
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"Enter:Walker", "Stay:Walker"}));

    agent->setEnabled(false);
    Step(10);
    EXPECT_EQ(zoneLog->calls, Passage("Walker"));

    agent->setEnabled(true);
    Step(10);
    const std::vector<std::string> again{"Enter:Walker", "Stay:Walker", "Exit:Walker", "Enter:Walker", "Stay:Walker"};
    EXPECT_EQ(zoneLog->calls, again);
}

}  // namespace
}  // namespace fc::test

namespace fc::test {
namespace {

// A collider on a child of the agent's object (a bot's hit box, say) rides
// along as a mover too, whether the agent came before or after it.
TEST_F(NavAgentMoverTest, ChildCollidersOfAnAgentMeetStaticTriggers) {
    for (const bool agentFirst : {true, false}) {
        SCOPED_TRACE(agentFirst ? "agent first" : "child collider first");
        Box({0, -0.1f, 0}, {60, 0.2f, 10}, NavArea::Ground);
        NavMesh::Build();
        ContactLog* zoneLog = MakeZone({0, 1, 0});

        GameObject* walker = Make("Walker");
        walker->transform().setPosition({-15, 0, 0});
        GameObject* hitBox = Make("HitBox");
        hitBox->transform().SetParent(&walker->transform(), false);
        hitBox->transform().setLocalPosition({0, 1, 0});
        NavMeshAgent* agent = agentFirst ? walker->AddComponent<NavMeshAgent>() : nullptr;
        auto* sphere = hitBox->AddComponent<SphereCollider>();
        Step(2);
        if (!agentFirst) agent = walker->AddComponent<NavMeshAgent>();
        ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
        EXPECT_LE(StepUntilArrived(*agent, 20 * 60), 20 * 60);
        EXPECT_TRUE(PhysicsWorld::IsMover(*sphere));
        EXPECT_EQ(zoneLog->calls, Passage("HitBox"));
        Destroy(&zoneLog->gameObject());
        Destroy(walker);
        Step(2);
    }
}

}  // namespace
}  // namespace fc::test
