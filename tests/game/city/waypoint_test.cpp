/*
 * Steps a small scene of nodes, a traffic light and walkers, and checks what they do over time.
 * Nodes are sphere triggers that fill their possibleNodes slots with neighbours on the first step,
 * and the walkers then follow those slots from node to node. Whatever a test sets on a node or
 * walker therefore goes in before the first step. The light runs on its own timer and a crossing
 * node copies its state at intervals, so the two are compared at chosen moments. The walker tests
 * build on the node fixture and advance mostly by physics steps.
 */
#include "game/city/waypoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/city/ai.h"
#include "game/city/traffic_light.h"
#include "tests/game/city/city_fixture.h"

namespace firecity::test {
namespace {

using fc::Vector3;

class Nodes : public CityFixture {
protected:
    // A node at a place, turned by a yaw, with a slot count and a marker mesh.
    Waypoint* Node(const std::string& name, Vector3 at, int slots = 4, float yaw = 0.0f) {
        fc::GameObject* go = fc::CreatePrimitive(fc::PrimitiveType::Sphere, name, fc::Color::white());
        go->setTag("Node");
        go->transform().setPosition(at);
        go->transform().setEulerAngles({0, yaw, 0});
        auto* area = go->AddComponent<fc::SphereCollider>();
        // The neighbours' rays have to meet this trigger. It stays a trigger so that a node marks
        // a place without blocking whoever walks through it.
        area->isTrigger = true;
        area->setRadius(0.5f);
        auto* node = go->AddComponent<Waypoint>();
        // The slots start out null. Their number matters as much as their content, because a hit
        // in a direction without a slot is dropped and the list does not grow.
        node->possibleNodes.resize(static_cast<size_t>(slots));
        return node;
    }
};

TEST_F(Nodes, OwnRaysFillTheSlotsTheyHaveAndHideTheMarker) {
    Waypoint* a = Node("A", {0, 1, 0});
    // Slot order is forward, back, right, left, up. Ahead is 9 units along +z and fills slot 0,
    // Right is 6 along +x and fills slot 2, while TooFar at 11 units along -x leaves slot 3 null.
    Waypoint* ahead = Node("Ahead", {0, 1, 9});
    Waypoint* right = Node("Right", {6, 1, 0});
    Node("TooFar", {-11, 1, 0});
    Node("Above", {0, 4, 0});
    // The groups stand at x = 0, 20 and 40, so even the closest nodes of two groups, Right and
    // Tall, are 14 units apart and cannot fill each other's slots.
    Waypoint* tall = Node("Tall", {20, 1, 0}, 6);
    tall->VertNode = true;
    Node("OverTall", {20, 5, 0});
    // VertNode is on as for Tall, but with four slots there is no index 4 to take OverShort.
    Waypoint* shortV = Node("ShortV", {40, 1, 0}, 4);
    shortV->VertNode = true;
    Node("OverShort", {40, 5, 0});
    Step();
    EXPECT_EQ(a->possibleNodes[0].get(), &ahead->gameObject());
    EXPECT_EQ(a->possibleNodes[1].get(), nullptr);
    EXPECT_EQ(a->possibleNodes[2].get(), &right->gameObject());
    EXPECT_EQ(a->possibleNodes[3].get(), nullptr) << "11 units is past searchRange";
    ASSERT_EQ(a->possibleNodes.size(), 4u) << "up is searched only with VertNode";
    EXPECT_EQ(tall->possibleNodes[4]->name(), "OverTall");
    EXPECT_EQ(shortV->possibleNodes.size(), 4u) << "no slot for the up ray's hit";
    EXPECT_FALSE(a->GetComponent<fc::Renderer>()->enabled());
    // Links are one-way: the node ahead found A behind it.
    EXPECT_EQ(ahead->possibleNodes[1].get(), &a->gameObject());
}

TEST_F(Nodes, TurningANodeTurnsItsSearch) {
    Waypoint* a = Node("A", {0, 1, 0}, 4, 90.0f);  // forward is +x
    // Without the turn, East would lie to the right and land in slot 2. With a yaw of 90 degrees
    // it has to appear in slot 0.
    Waypoint* east = Node("East", {5, 1, 0});
    Step();
    EXPECT_EQ(a->possibleNodes[0].get(), &east->gameObject());
}

TEST_F(Nodes, AManualNodeKeepsItsListExactly) {
    Waypoint* a = Node("A", {0, 1, 0});
    Waypoint* far = Node("Far", {50, 1, 0});
    // This node is 5 units ahead and would fill slot 0 if the search ran, so the null expected
    // there shows that manual skips the search.
    Node("Ahead", {0, 1, 5});
    a->manual = true;
    // Three entries with nulls at both ends: a search that resized the list, compacted it or
    // filled its gaps would show. Far is 50 units off, which no ray of the search reaches.
    a->possibleNodes = {nullptr, &far->gameObject(), nullptr};
    Step();
    ASSERT_EQ(a->possibleNodes.size(), 3u);
    EXPECT_EQ(a->possibleNodes[0].get(), nullptr);
    EXPECT_EQ(a->possibleNodes[1].get(), &far->gameObject());
    EXPECT_EQ(a->possibleNodes[2].get(), nullptr);
}

TEST_F(Nodes, NoCollisionsFalseSwitchesTheBodyOff) {
    Waypoint* a = Node("A", {0, 1, 0});
    auto* body = a->gameObject().AddComponent<fc::Rigidbody>();
    // The flag works against its name: false is what turns collision detection off on the node's
    // body. B keeps its default and serves as the control.
    a->noCollisions = false;
    Waypoint* b = Node("B", {0, 1, 5});
    auto* other = b->gameObject().AddComponent<fc::Rigidbody>();
    Step();
    EXPECT_FALSE(body->detectCollisions());
    EXPECT_TRUE(other->detectCollisions());
}

TEST_F(Nodes, LightSwitchesAt7And17And27AndItsNodeCopiesEvery5Seconds) {
    fc::GameObject* post = fc::CreatePrimitive(fc::PrimitiveType::Sphere, "traffic_light", fc::Color::white());
    auto* lamp = post->AddComponent<fc::Light>();
    auto* light = post->AddComponent<TrafficLight>();
    // Read before any step, so the colour and the timer must be in place as soon as the component
    // is added.
    EXPECT_EQ(lamp->color, (fc::Color{1, 0, 0, 1})) << "red from creation";
    EXPECT_EQ(light->Timer, 7.0f);
    Waypoint* node = Node("Crossing", {0, 1, 0});
    node->trafficNode = true;
    // A manual node runs no search, which leaves copying the light as the behaviour under test.
    node->manual = true;
    node->trafficLight = post;
    // The first red lasts 7 s and each later phase 10 s, giving switches at 7, 17 and 27. The
    // node's copy at 6 s still sees red, so at 10.9 s it shows red although the light has been
    // green since 7; the copy at 11 s corrects it.
    struct Moment {
        float at;
        bool lightRed, nodeRed;
    };
    // The node starts with no red and copies at 1 s, 6 s, 11 s, 16 s, ...: it lags by up to 5 s.
    const std::vector<Moment> moments = {{0.5f, true, false},   {1.5f, true, true},   {6.9f, true, true},
                                         {7.1f, false, true},   {10.9f, false, true}, {11.1f, false, false},
                                         {16.9f, false, false}, {17.1f, true, false}, {21.1f, true, true},
                                         {26.9f, true, true},   {27.1f, false, true}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        // Steps just the gap since the previous moment. Samples sit 0.1 s either side of a switch,
        // which leaves room for rounding over many 0.01 s steps.
        StepSeconds(m.at - now, 0.01f);
        now = m.at;
        EXPECT_EQ(light->redLight, m.lightRed) << "light at " << m.at;
        EXPECT_EQ(node->redLight, m.nodeRed) << "node at " << m.at;
    }
    // The lamp's own mesh shows the colour as well as its light.
    EXPECT_EQ(lamp->color, (fc::Color{0, 1, 0, 1}));
    EXPECT_EQ(post->GetComponent<fc::Renderer>()->material()->color, (fc::Color{0, 1, 0, 1}));
}

class Walker : public Nodes {
protected:
    // The animator gets its "switch" parameter and both states before the AI is added, so the
    // walker finds them when it starts. The speed is set after adding the AI, to replace that
    // component's default.
    AI* MakeWalker(Vector3 at, float speed = 1.0f) {
        fc::GameObject* go = Make("walker");
        go->transform().setPosition(at);
        auto* animator = go->AddComponent<fc::Animator>();
        animator->AddParameter("switch", fc::AnimatorControllerParameterType::Int);
        animator->AddState("Idle_Combat_Shoulders");
        animator->AddState("Move_Walk225");
        auto* ai = go->AddComponent<AI>();
        ai->speed = speed;
        return ai;
    }
    // Drops the height, so that vertical movement does not count as walking.
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
};

TEST_F(Walker, TheLastNodeWithinFiveInSearchOrderIsTheStart) {
    // The walker is 1 unit from First, 4 from Second and 5.5 from Far. The limit of five drops
    // Far, and a later find replaces an earlier one, so Second wins although First is nearer.
    Waypoint* first = Node("First", {1, 1, 0});
    Waypoint* second = Node("Second", {0, 1, 4});
    Node("Far", {0, 1, 5.5f});
    AI* ai = MakeWalker({0, 1, 0});
    Step();
    EXPECT_EQ(ai->tempNode.get(), &second->gameObject());
    EXPECT_NE(ai->tempNode.get(), &first->gameObject()) << "nearer, but found first";
    // The walker also remembers where it stood at the start; Activate brings it back there.
    EXPECT_EQ(ai->tempPos, (Vector3{0, 1, 0}));
    EXPECT_GE(ai->randomDistCur, 0.2f);
    EXPECT_LE(ai->randomDistCur, 0.8f);
}

TEST_F(Walker, WalksFromNodeToNodeAndTurnsBackAtADeadEndToItsStart) {
    // Start -> Middle -> End, in a line 8 units apart; End leads only back.
    Waypoint* start = Node("Start", {0, 1, 0});
    Waypoint* middle = Node("Middle", {0, 1, 8});
    Waypoint* end = Node("End", {0, 1, 16});
    // About 0.7 units from Start and 8.5 from Middle, so Start is the one node within five and the
    // choice of start is certain.
    AI* ai = MakeWalker({0.5f, 1, -0.5f});
    ai->dontBackTrack = true;
    Step();
    ASSERT_EQ(ai->curNode.get(), &start->gameObject());
    // Steps until the walker is within 1 unit of the node and stops at once, so the next check
    // goes on from that very step. False means the time ran out.
    auto reach = [&](const Waypoint* node, float seconds) {
        for (float t = 0; t < seconds; t += kPhysicsStep) {
            PhysicsStep();
            if (Vector3::Distance(ai->transform().position(), node->transform().position()) < 1.0f) return true;
        }
        return false;
    };
    EXPECT_TRUE(reach(middle, 15.0f));
    EXPECT_TRUE(reach(end, 15.0f));
    EXPECT_EQ(ai->preNode.get(), &middle->gameObject());
    // At End the only way on is back to Middle, which dontBackTrack refuses: home to the start node.
    for (int i = 0; i < 100 && ai->curNode.get() == &end->gameObject(); ++i) PhysicsStep();
    EXPECT_EQ(ai->curNode.get(), nullptr) << "ten refused picks give no node";
    // The step after an empty pick is the one that falls back to the start node, so the null is
    // visible for a moment and code reading curNode has to expect it.
    PhysicsStep();
    EXPECT_EQ(ai->curNode.get(), &start->gameObject());
    // The way home is 16 units in one go, past Middle, hence the longer limit than for a single
    // leg of 8.
    EXPECT_TRUE(reach(start, 20.0f));
    // A walker moving at speed 1 has switch 1 and plays its animation at 0.7; a standing one has
    // switch 0.
    EXPECT_EQ(ai->gameObject().GetComponent<fc::Animator>()->GetInteger("switch"), 1);
    EXPECT_FLOAT_EQ(ai->gameObject().GetComponent<fc::Animator>()->speed, 0.7f);
}

TEST_F(Walker, FarFromEveryNodeOrAtALoneNodeItStandsWithoutErrors) {
    Node("Lone", {100, 1, 0});
    AI* far = MakeWalker({0, 1, 0});
    AI* lonely = MakeWalker({101, 1, 0});
    StepSeconds(3.0f);
    // With no node within five, tempNode points at the walker's own object and not at null, so it
    // has a target it already stands on.
    EXPECT_EQ(far->tempNode.get(), &far->gameObject()) << "the walker is its own start";
    EXPECT_LT(Vector3::Distance(Flat(far->transform().position()), {0, 0, 0}), 0.01f);
    // The lone node is reached and then held: nowhere to go.
    EXPECT_LT(Vector3::Distance(lonely->transform().position(), {100, 1, 0}), 1.0f);
    // Both walkers share one log, so an error from either of them fails here.
    for (const auto& e : log().entries()) EXPECT_NE(e.level, fc::LogLevel::Error) << e.text;
}

TEST_F(Walker, PausesFiveSecondsAtAnActionNodeAndTheDefaultSpeedLeavesTheAnimatorAlone) {
    Waypoint* start = Node("Start", {0, 1, 0});
    // The pause needs both sides: actionNode on the node and doesActions on the walker.
    start->actionNode = true;
    Node("Next", {0, 1, 8});
    // Placed 40 units away with its own node beside it, so the two walkers do not share a node.
    AI* idle = MakeWalker({0, 1, 40}, 0.04f);
    Node("Far", {0, 1, 41});
    AI* ai = MakeWalker({0, 1, 0.1f});
    ai->doesActions = true;
    auto* animator = ai->gameObject().GetComponent<fc::Animator>();
    auto* idleAnimator = idle->gameObject().GetComponent<fc::Animator>();
    // An odd value that the walking code would overwrite with its own, so finding it unchanged
    // proves that nothing was written.
    idleAnimator->speed = 1.3f;
    PhysicsStep(3);
    EXPECT_EQ(ai->speed, 0.0f);
    EXPECT_EQ(animator->GetInteger("switch"), 0);
    const Vector3 paused = ai->transform().position();
    // Together with the three steps before, this ends about half a second short of the 5 s pause.
    // The next second carries the walker past it, and its speed of 1 must come back.
    StepSeconds(4.5f, kPhysicsStep);
    EXPECT_EQ(ai->speed, 0.0f);
    EXPECT_LT(Vector3::Distance(ai->transform().position(), paused), 1e-4f);
    StepSeconds(1.0f, kPhysicsStep);
    EXPECT_EQ(ai->speed, 1.0f);
    EXPECT_EQ(animator->GetInteger("switch"), 1);
    EXPECT_GT(Vector3::Distance(ai->transform().position(), paused), 0.1f);
    EXPECT_FLOAT_EQ(idleAnimator->speed, 1.3f) << "0.04 selects neither idle nor walk";
}

TEST_F(Walker, RunsToTheExitOnceItsTrainComesNear) {
    Node("Start", {0, 1, 0});
    Waypoint* exitNode = Node("Exit", {0, 1, 9});
    AI* ai = MakeWalker({0, 1, 0.1f});
    ai->exitObj = &exitNode->gameObject();
    fc::GameObject* train = Make("train");
    train->transform().setPosition({100, 1, 0});
    ai->trTrain4 = &train->transform();
    // Ample time for the 9 units to the exit, so a walker that is still short of it is waiting and
    // not just slow.
    StepSeconds(12.0f, kPhysicsStep);
    // Waits short of the exit while the train is far.
    EXPECT_EQ(ai->curNode.get(), &exitNode->gameObject());
    EXPECT_EQ(ai->stateAnim, 0);
    const Vector3 waiting = ai->transform().position();
    // Moving the train close is the sole change. Within five steps the walker must switch to
    // running: stateAnim 1, speed 2 and distMoveToS 30.
    train->transform().setPosition({0, 1, 1});
    PhysicsStep(5);
    EXPECT_EQ(ai->stateAnim, 1);
    EXPECT_EQ(ai->speed, 2.0f);
    EXPECT_EQ(ai->distMoveToS, 30.0f);
    EXPECT_GT(ai->transform().position().z, waiting.z);
}

TEST_F(Walker, ActivateOnAnActiveWalkerChangesNothingAndBringsAHiddenOneHome) {
    Node("Start", {0, 1, 0});
    Node("Next", {0, 1, 8});
    AI* ai = MakeWalker({0, 1, 0.5f});
    StepSeconds(2.0f, kPhysicsStep);
    const Vector3 walked = ai->transform().position();
    // Differs from the 9 that a real activation sets, so a reset on an already active walker would
    // show.
    ai->distMoveToS = 30.0f;
    ai->Activate();
    EXPECT_EQ(ai->transform().position(), walked);
    EXPECT_EQ(ai->distMoveToS, 30.0f);
    ai->DeActivate();
    EXPECT_FALSE(ai->gameObject().activeSelf());
    ai->Activate();
    EXPECT_TRUE(ai->gameObject().activeSelf());
    EXPECT_EQ(ai->transform().position(), (Vector3{0, 1, 0.5f}));
    EXPECT_EQ(ai->distMoveToS, 9.0f);
    EXPECT_EQ(ai->curNode.get(), ai->tempNode.get());
}

TEST_F(Walker, WalksTheSameDrawnOrNotAndWalksOnFromWhereverItIsPut) {
    // Drawn, the figure is written every step; headless every few. The walk is the same, to the bit.
    auto walk = [&](bool drawn) {
        RestartWorld();
        // The same seed gives both runs the same random choices; otherwise they could differ for
        // reasons that have nothing to do with drawing.
        fc::Random::InitState(5);
        if (drawn) fc::Camera::SetRenderHandler([](fc::Camera&) {});
        Node("A", {0, 1, 0});
        Node("B", {0, 1, 8});
        Node("C", {6, 1, 8});
        AI* ai = MakeWalker({0.3f, 1, 0.2f});
        PhysicsStep(AI::kWriteEvery * 125);
        // Read while drawn: a headless figure may trail its walk by a few steps.
        fc::Camera::SetRenderHandler([](fc::Camera&) {});
        // One drawn step makes the figure catch up with its walk, so both runs are read at the
        // same step count and in the same state.
        PhysicsStep();
        // The handler outlives the world restart, so it is cleared here to keep it out of whatever
        // runs next.
        fc::Camera::SetRenderHandler(nullptr);
        return std::pair{ai->transform().position(), ai->transform().rotation()};
    };
    const auto headless = walk(false);
    // Two walkers that never moved would also compare equal, so movement is checked first.
    EXPECT_GT(headless.first.z, 0.5f) << "it walked";
    EXPECT_EQ(headless, walk(true));

    // Put somewhere by someone else, or carried with its parent, it walks on from there.
    enum class Move { Put, Carried };
    for (const Move how : {Move::Put, Move::Carried}) {
        SCOPED_TRACE(static_cast<int>(how));
        RestartWorld();
        Node("A", {0, 1, 0});
        Node("B", {0, 1, 8});
        fc::GameObject* carrier = Make("carrier");
        AI* ai = MakeWalker({0, 1, 0.5f});
        ai->transform().SetParent(&carrier->transform(), true);
        // Three steps past a multiple of kWriteEvery, so the move falls between two writes of the
        // headless figure and not on one.
        PhysicsStep(AI::kWriteEvery * 10 + 3);
        const Vector3 was = ai->transform().position();
        ASSERT_GT(was.z, 1.0f);
        // Carried, the expected place is the old one plus the carrier's shift from 0 to 50 along
        // x.
        const Vector3 put = how == Move::Put ? Vector3{3, 1, 4} : was + Vector3{50, 0, 0};
        if (how == Move::Put)
            ai->transform().setPosition(put);
        else
            carrier->transform().setPosition({50, 0, 0});
        // A full interval is sure to include a write. The figure may then be only a short walk
        // from the new place; a walk resumed from the old one would be units away.
        PhysicsStep(AI::kWriteEvery);
        const float from = Vector3::Distance(ai->transform().position(), put);
        EXPECT_GT(from, 0.05f) << "it walks on";
        EXPECT_LT(from, 0.3f) << "from where it was put";
    }
}

}  // namespace
}  // namespace firecity::test
