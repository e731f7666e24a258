/*
 * Steps an animator through world frames and checks which state it lands in, how far that state
 * has played, and what happens to parameters and events. The bot built by the fixture has five
 * states and four parameters but no transitions, so each test adds just the edges it is about. The
 * usual order is to add edges, set parameters, step, then read layer 0, because an edge is taken
 * during a step and not when a parameter is set. Play differs: it acts on the current state at
 * once.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/world_fixture.h"

namespace fc {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorControllerParameterType;

class AnimatorTest : public test::WorldFixture {
protected:
    Animator* MakeAnimator() {
        auto* a = MakeWith<Animator>("bot");
        // The first state added is the one the animator starts in. A loop of one second makes
        // normalized time equal to seconds played at speed 1, while the half-second states run
        // through twice as fast: 0.4 s is 0.8.
        a->AddState("Idle", 1.0f, true);
        a->AddState("Walk", 1.0f, true);
        a->AddState("Shoot", 0.5f, false);
        a->AddState("Death", 0.5f, false);
        a->AddState("Dead", 1.0f, true);
        // One parameter of each type. They start at zero or false, and some tests rely on that,
        // such as those with a condition that switch equals 0.
        a->AddParameter("Speed_f", Type::Float);
        a->AddParameter("switch", Type::Int);
        a->AddParameter("Death_b", Type::Bool);
        a->AddParameter("shoot", Type::Trigger);
        return a;
    }
    static std::string State(const Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndAdvancesWithTime) {
    Animator* a = MakeAnimator();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    StepSeconds(0.5f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.02f);
    a->speed = 2.0f;
    StepSeconds(0.5f);
    // Half a cycle was already played, and 0.5 s at double speed adds a whole one. Normalized time
    // is not wrapped to 0..1 on a loop, so its whole part counts finished cycles.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 0.04f);
}

TEST_F(AnimatorTest, ATriggerTakesItsTransitionOnceAndIsConsumed) {
    Animator* a = MakeAnimator();
    // Both edges wait for the same trigger, so one SetTrigger may move the bot by one edge only.
    // Taking Idle to Shoot has to clear it, or the next step would lead straight back.
    a->AddTransition("Idle", "Shoot", {"shoot", Mode::If});
    // A second use of the same trigger would fire at once if it were left set.
    a->AddTransition("Shoot", "Idle", {"shoot", Mode::If});
    Step();
    EXPECT_EQ(State(a), "Idle");
    a->SetTrigger("shoot");
    Step();
    EXPECT_EQ(State(a), "Shoot");
    Step(5);
    EXPECT_EQ(State(a), "Shoot");
    // ResetTrigger withdraws a pending one.
    a->SetTrigger("shoot");
    // Shoot to Idle is still in place, so a trigger left pending would show as a return to Idle
    // after the step.
    a->ResetTrigger("shoot");
    Step();
    EXPECT_EQ(State(a), "Shoot");
}

TEST_F(AnimatorTest, ABoolSwitchesBothWays) {
    Animator* a = MakeAnimator();
    // The two conditions are opposites on one flag, so the state follows the bool in both
    // directions.
    a->AddTransition("Idle", "Death", {"Death_b", Mode::If});
    a->AddTransition("Death", "Idle", {"Death_b", Mode::IfNot});
    a->SetBool("Death_b", true);
    Step();
    EXPECT_EQ(State(a), "Death");
    EXPECT_TRUE(a->GetBool("Death_b")) << "bools are not consumed";
    a->SetBool("Death_b", false);
    Step();
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, ExitTimeMovesOnWhenTheStateEnds) {
    Animator* a = MakeAnimator();
    // Play enters Death directly, with no edge from Idle needed.
    a->Play("Death");
    // Exit time is in normalized units. Death lasts 0.5 s, so 0.4 s is 0.8 and too early, while
    // 0.6 s is past 1.0. With no condition given, time alone moves it on.
    a->AddTransition("Death", "Dead").AfterExitTime(1.0f);
    StepSeconds(0.4f);
    EXPECT_EQ(State(a), "Death");
    StepSeconds(0.2f);
    EXPECT_EQ(State(a), "Dead");
}

TEST_F(AnimatorTest, ExitTimeOnALoopComesRoundEveryCycle) {
    Animator* a = MakeAnimator();
    a->AddParameter("go", Type::Bool);
    // The exit point has to be crossed in the same step in which go is true. On a loop that chance
    // returns at 0.9, 1.9 and so on; having passed 0.9 at some earlier time is not enough.
    a->AddTransition("Idle", "Walk").AfterExitTime(0.9f).When("go");
    Step(2, 0.3f);   // 0.6
    Step(1, 0.33f);  // 0.93: the exit point, but the condition fails
    EXPECT_EQ(State(a), "Idle");
    a->SetBool("go", true);
    Step(2, 0.33f);  // 1.59: between exit points
    EXPECT_EQ(State(a), "Idle");
    Step(1, 0.33f);  // 1.92
    EXPECT_EQ(State(a), "Walk");
}

TEST_F(AnimatorTest, ExitTimeOnALoopIsNotMissedByALongStep) {
    Animator* a = MakeAnimator();
    a->AddTransition("Idle", "Walk").AfterExitTime(0.9f);
    // At this speed a 0.25 s step covers 0.375 of the cycle, so three steps go 0.375, 0.75, 1.125.
    // Looking only at the final fraction, 0.125, would miss the exit at 0.9; the whole span of the
    // step has to count.
    a->speed = 1.5f;
    Step(2, 0.25f);  // 0.75
    EXPECT_EQ(State(a), "Idle");
    Step(1, 0.25f);  // 1.125: past 0.9 and already into the next cycle
    EXPECT_EQ(State(a), "Walk");
}

TEST_F(AnimatorTest, NumberConditions) {
    struct Case {
        Mode mode;
        float threshold;
        float value;
        bool moves;
    };
    // Each mode has one row that moves and one that does not. Greater with 0.1 against 0.1 shows
    // that the comparison is strict.
    const Case cases[] = {
        {Mode::Greater, 0.1f, 0.2f, true},  {Mode::Greater, 0.1f, 0.1f, false},  {Mode::Less, 0.1f, 0.0f, true},
        {Mode::Less, 0.1f, 0.5f, false},    {Mode::Equals, 2.0f, 2.0f, true},    {Mode::Equals, 2.0f, 3.0f, false},
        {Mode::NotEqual, 2.0f, 3.0f, true}, {Mode::NotEqual, 2.0f, 2.0f, false},
    };
    for (const Case& c : cases) {
        for (const bool asInt : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.threshold << " " << c.value
                                            << (asInt ? " int" : " float"));
            // A value that changes when cast to int and back, such as 0.2 becoming 0, cannot be
            // set on the int parameter, so that row runs only as a float. 0, 2 and 3 survive the
            // cast and run both ways.
            if (asInt && c.value != static_cast<float>(static_cast<int>(c.value))) continue;
            Animator* a = MakeAnimator();
            a->AddTransition("Idle", "Walk", {asInt ? "switch" : "Speed_f", c.mode, c.threshold});
            if (asInt)
                a->SetInteger("switch", static_cast<int>(c.value));
            else
                a->SetFloat("Speed_f", c.value);
            Step();
            EXPECT_EQ(State(a), c.moves ? "Walk" : "Idle");
            // Every case gets a new bot, so no parameter or state carries over. The step gives the
            // world a frame to carry out the removal.
            Destroy(a->gameObject());
            Step();
        }
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirst) {
    Animator* a = MakeAnimator();
    // Both edges are satisfied in the same step and this one was added first. Ending in Death
    // therefore shows that an edge from any state, written with an empty source name, wins over
    // the state's own edges whatever the order of adding.
    a->AddTransition("Idle", "Walk", {"switch", Mode::Equals, 1});
    // Death_b stays true, so this edge remains satisfied inside Death as well. Without the flag
    // the state could be entered again on later steps and its time would keep falling back to
    // zero.
    a->AddTransition("", "Death", {"Death_b", Mode::If}).canTransitionToSelf = false;
    a->SetInteger("switch", 1);
    a->SetBool("Death_b", true);
    Step();
    EXPECT_EQ(State(a), "Death");
    StepSeconds(0.3f);
    // 0.3 s of a half-second state is about 0.6.
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f) << "no restart into itself";
}

TEST_F(AnimatorTest, WhatIsAddedOrReplacedWhileItRunsIsFollowed) {
    Animator* a = MakeAnimator();
    a->AddTransition("Nowhere", "Walk", {"switch", Mode::Equals, 0});  // from a state there is not: never
    a->AddTransition("Idle", "Nowhere", {"switch", Mode::Equals, 0});  // to a state there is not: passed by
    Step(3);
    EXPECT_EQ(State(a), "Idle");
    // A parameter and a transition added after it has run.
    a->AddParameter("late", Type::Bool);
    // The animator has already stepped three times with this controller, so whatever it worked out
    // from it must take in the new parameter and edge.
    a->AddTransition("Idle", "Walk", {"late", Mode::If});
    a->SetBool("late", true);
    Step();
    EXPECT_EQ(State(a), "Walk");
    // A condition added to a transition it already knows.
    a->AddTransition("Walk", "Idle", {"switch", Mode::Equals, 0});
    // switch still holds 0, so the new edge applies at once. Idle to Walk is satisfied too, as
    // late is true, so stopping in Idle shows that the step does not chain a second edge.
    Step();
    EXPECT_EQ(State(a), "Idle");
    a->SetBool("late", false);
    // The last transition is Walk to Idle, added just above. Its first condition still holds, but
    // late is now false, and an edge needs all its conditions to be met.
    a->controller().transitions.back().When("late", Mode::If);
    a->Play("Walk");
    Step();
    EXPECT_EQ(State(a), "Walk") << "the added condition holds it back";
    // Another controller: its own states and values from its defaults.
    auto other = std::make_shared<AnimatorController>();
    other->AddState("Sit", 1.0f, true);
    other->AddState("Stand", 1.0f, true);
    // The third argument is the default value; for a bool, 1 means true.
    other->AddParameter("up", Type::Bool, 1.0f);
    other->AddTransition("Sit", "Stand", {"up", Mode::If});
    a->runtimeAnimatorController = other;
    // Nobody sets up on this animator. Reaching Stand in one step takes both a start in Sit, the
    // new controller's first state, and the default of 1.
    Step();
    EXPECT_EQ(State(a), "Stand");
}

TEST_F(AnimatorTest, UnknownParametersWarnOncePerNameAndDoNothing) {
    Animator* a = MakeAnimator();
    a->SetFloat("Sped_f", 1.0f);
    a->SetFloat("Sped_f", 2.0f);
    a->SetBool("Speed_f", true);  // exists, but not as a bool
    // The misspelt name was used twice but is reported once. A wrong type is reported like a
    // missing name and leaves the float unchanged.
    EXPECT_EQ(log().Count("Parameter 'Sped_f' does not exist."), 1);
    EXPECT_EQ(log().Count("Parameter 'Speed_f' does not exist."), 1);
    EXPECT_FLOAT_EQ(a->GetFloat("Sped_f"), 0.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed_f"), 0.0f);
    // Having warned about this name must not block later calls that use the right type.
    a->SetFloat("Speed_f", 0.2f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed_f"), 0.2f);
}

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessGivenATime) {
    Animator* a = MakeAnimator();
    a->Play("Walk");
    StepSeconds(0.5f);
    a->Play("Walk");  // as a per-frame caller does
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.02f);
    // The third argument is the normalized time to start from. Giving it restarts even the state
    // already running, and the new time can be read without a step.
    a->Play("Walk", 0, 0.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // An unknown state name is logged and the current state is kept.
    a->Play("MoveMove");
    EXPECT_EQ(State(a), "Walk");
    EXPECT_TRUE(log().Contains("State could not be found"));
    EXPECT_TRUE(a->HasState(0, "Dead"));
    EXPECT_FALSE(a->HasState(0, "MoveMove"));
}

// Receives the messages that animation events send to their object. It counts Footstep alone and
// returns true only for that, so other messages cannot raise the number.
class EventCounter : public Component {
public:
    int hits = 0;
    bool OnMessage(std::string_view message, const MessageArg&) override {
        if (message != "Footstep") return false;
        ++hits;
        return true;
    }
};

TEST_F(AnimatorTest, EventsReachTheObjectEachCycle) {
    Animator* a = MakeAnimator();
    auto* counter = a->gameObject().AddComponent<EventCounter>();
    // The event sits at 0.25 of the one-second loop, so it falls due at 0.25, 1.25, 2.25 and so
    // on. AddEvent returns false for a state that does not exist, and the counts below would mean
    // nothing then, hence the assert.
    ASSERT_TRUE(a->controller().AddEvent("Idle", 0.25f, "Footstep"));
    StepSeconds(0.2f);
    EXPECT_EQ(counter->hits, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(counter->hits, 1);
    StepSeconds(1.0f);  // 1.3
    EXPECT_EQ(counter->hits, 2);
    a->speed = 3.0f;
    // Speed 3 for 0.3 s covers 0.9 of a cycle. The event at 1.25 has already been counted.
    Step(1, 0.3f);  // 1.3 -> 2.2 in one step: 2.25 not yet
    EXPECT_EQ(counter->hits, 2);
    // This step also crosses the cycle end at 3.0, so the event has to be found within the span
    // covered, not from the final position of 0.1.
    Step(1, 0.3f);  // 2.2 -> 3.1: passes 2.25
    EXPECT_EQ(counter->hits, 3);
    EXPECT_FALSE(a->controller().AddEvent("Nowhere", 0.5f, "Footstep"));
}

TEST_F(AnimatorTest, ASharedControllerKeepsParametersPerAnimator) {
    auto shared = std::make_shared<AnimatorController>();
    shared->AddState("Idle");
    shared->AddParameter("Speed_f", Type::Float, 0.5f);
    auto* a = Make("a")->AddComponent<Animator>(shared);
    auto* b = Make("b")->AddComponent<Animator>(shared);
    // Both animators point at one controller, so the write must land in values owned by a, or b
    // would read 1.0 as well.
    a->SetFloat("Speed_f", 1.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed_f"), 1.0f);
    EXPECT_FLOAT_EQ(b->GetFloat("Speed_f"), 0.5f) << "defaults come from the controller";
}

}  // namespace
}  // namespace fc
