/*
 * Exercises the manager that runs registered listeners and callbacks in the update, fixed and late
 * passes, keeps a scaled clock and can step the physics world itself. Probes write their name into
 * a journal when called; a test registers them, runs one frame and compares the joined names with
 * the expected order. Listeners are grouped in buckets by hash code, and the buckets run in the
 * order in which their codes were first registered. Most results on order and on changes during a
 * pass follow from that layout. Tests that need each pass in the first measured frame spend one
 * frame beforehand on the manager's start.
 */
#include "packages/time_management/time_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "packages/time_management/updatable_extensions.h"
#include "tests/support/world_fixture.h"

namespace fc::Packages::TimeManagement {
namespace {

// Lets one test body run against each of the three passes.
enum class Kind { Update, Fixed, Late };

// One listener for all three passes; each call is written to a shared journal.
class Probe : public IUpdatable, public ILateUpdatable, public IFixedUpdatable {
public:
    Probe(std::string name, std::vector<std::string>& journal, int hash = 0)
        : name(std::move(name)), journal(journal), hash(hash) {}

    std::string name;
    std::vector<std::string>& journal;
    // Selects the bucket a probe goes into, so tests can force two probes to share one.
    int hash;                      // 0: the default per-object code
    int sameAs = 0;                // probes with the same non-zero value count as equal
    int throwsLeft = 0;            // calls that still throw
    std::function<void()> during;  // run inside the next call only

    void OnUpdate() override { Call(); }
    void OnLateUpdate() override { Call(); }
    void OnFixedUpdate() override { Call(); }
    // Zero stands for "not set", so a probe cannot be given the code 0 explicitly.
    int GetHashCode() const override { return hash != 0 ? hash : IUpdatable::GetHashCode(); }
    bool Equals(const IUpdatable& o) const override { return Same(dynamic_cast<const Probe*>(&o)); }
    bool Equals(const ILateUpdatable& o) const override { return Same(dynamic_cast<const Probe*>(&o)); }
    bool Equals(const IFixedUpdatable& o) const override { return Same(dynamic_cast<const Probe*>(&o)); }

private:
    // The cast in the callers gives null for a listener that is no Probe, which counts as
    // different. With sameAs left at 0 a probe equals itself alone, so two unset probes do not
    // match.
    bool Same(const Probe* o) const { return o == this || (o != nullptr && sameAs != 0 && o->sameAs == sameAs); }
    // The name is written before anything else, so a call that throws still shows in the journal.
    // The hook is taken out before it runs and the throw counter drops before the throw, so
    // neither effect repeats by accident.
    void Call() {
        journal.push_back(name);
        if (during) std::exchange(during, nullptr)();
        if (throwsLeft > 0) {
            --throwsLeft;
            throw std::runtime_error(name + " failed");
        }
    }
};

// Sends the probe to the registry of the chosen pass. A probe implements all three interfaces, so
// the pass has to be named by the call.
void Add(Kind kind, Probe& p) {
    switch (kind) {
        case Kind::Update:
            TimeManager::AddUpdatable(p);
            break;
        case Kind::Fixed:
            TimeManager::AddFixedUpdatable(p);
            break;
        case Kind::Late:
            TimeManager::AddLateUpdatable(p);
            break;
    }
}

void Remove(Kind kind, Probe& p) {
    switch (kind) {
        case Kind::Update:
            TimeManager::RemoveUpdatable(p);
            break;
        case Kind::Fixed:
            TimeManager::RemoveFixedUpdatable(p);
            break;
        case Kind::Late:
            TimeManager::RemoveLateUpdatable(p);
            break;
    }
}

// Puts single spaces between the names. No calls at all give an empty string, which tests use to
// show that nothing ran.
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

class TimeManagerTest : public test::WorldFixture {
protected:
    // Frames of 0.02 s hold exactly one physics step, so each pass runs once a frame.
    static constexpr float kStep = 0.02f;

    // A frame for the manager's Start, so that the next frame runs every pass.
    void StartManager() {
        // Asking for the instance creates the manager when there is none yet.
        TimeManager::Instance();
        Step(1, kStep);
    }

    // Clears the journal first, so the result covers this frame and nothing from the setup before
    // it.
    std::string Frame() {
        journal.clear();
        Step(1, kStep);
        return Joined(journal);
    }

    std::vector<std::string> journal;
};

// ---------------------------------------------------------------- registries and order

struct OrderCase {
    const char* name;
    // Operations on probes a, b, c: "+a" registers, "-a" removes.
    std::vector<std::string> ops;
    int hashB;  // 0: own code; 1: shares a's code
    std::string expected;
};

class RegistryOrder : public TimeManagerTest, public ::testing::WithParamInterface<std::tuple<Kind, OrderCase>> {};

TEST_P(RegistryOrder, RunsListenersInFirstRegistrationOrderOfTheirHashCodes) {
    const auto& [kind, c] = GetParam();
    StartManager();
    // The codes are 1 for a, 3 for c, and 2 or 1 for b, depending on whether the case wants b in
    // the same bucket as a.
    Probe a("a", journal, 1), b("b", journal, c.hashB == 1 ? 1 : 2), c3("c", journal, 3);
    Probe* probes[] = {&a, &b, &c3};
    for (const std::string& op : c.ops) {
        // For "-b" the second character gives index 1, which is b, and the sign selects Remove.
        Probe& p = *probes[op[1] - 'a'];
        if (op[0] == '+')
            Add(kind, p);
        else
            Remove(kind, p);
    }
    EXPECT_EQ(Frame(), c.expected) << c.name;
    // A second frame must give the same order, so running a pass does not disturb the registry.
    EXPECT_EQ(Frame(), c.expected) << c.name;
}

// Five cases on three passes make 15 tests. With "+a", "+c", "+b" and a shared code, the buckets
// are {a, b} and {c}, so b runs before c though it was registered later. In the re-registration
// case the code of a keeps its place while its bucket is empty, so a still comes ahead of b.
INSTANTIATE_TEST_SUITE_P(
    AllPasses, RegistryOrder,
    ::testing::Combine(
        ::testing::Values(Kind::Update, Kind::Fixed, Kind::Late),
        ::testing::Values(OrderCase{"A, B, A: once each, A first", {"+a", "+b", "+a"}, 0, "a b"},
                          OrderCase{"a re-registered listener keeps its place", {"+a", "+b", "-a", "+a"}, 0, "a b"},
                          OrderCase{"a shared code runs at the first one's place", {"+a", "+c", "+b"}, 1, "a b c"},
                          OrderCase{"removing an unknown listener does nothing", {"-c", "+b", "-a"}, 0, "b"},
                          OrderCase{"removed for good", {"+a", "+b", "-b"}, 0, "a"})));

TEST_F(TimeManagerTest, ListenersThatCountAsEqualRegisterOnce) {
    StartManager();
    // The twins need the same code as well as equality, because the code selects the bucket in
    // which equal entries are looked for.
    Probe a("a", journal, 7), twin("twin", journal, 7);
    a.sameAs = twin.sameAs = 1;
    EnableUpdates(a);
    EnableUpdates(twin);
    EXPECT_EQ(Frame(), "a");
    DisableUpdates(twin);  // removes the first equal entry: a
    // Nothing runs, since twin was refused at registration and a has just been removed on its
    // behalf.
    EXPECT_EQ(Frame(), "");
}

// ---------------------------------------------------------------- changes during a pass

struct ReentryCase {
    const char* name;
    std::function<void(Probe& a, Probe& b, Probe& c, Probe& d)> arrange;
    std::string firstPass;
    std::string secondPass;
};

class Reentry : public TimeManagerTest, public ::testing::WithParamInterface<ReentryCase> {};

// a, b, c share one bucket, in that order; d has its own, registered after them.
TEST_P(Reentry, ChangesDuringAPass) {
    const ReentryCase& c = GetParam();
    Probe a("a", journal, 5), b("b", journal, 5), cc("c", journal, 5), d("d", journal, 9);
    // Started before the case is arranged, so that the one-time hook fires in the first measured
    // frame and not in the starting one.
    StartManager();
    c.arrange(a, b, cc, d);
    EXPECT_EQ(Frame(), c.firstPass) << c.name;
    EXPECT_EQ(Frame(), c.secondPass) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    UpdatePass, Reentry,
    ::testing::Values(ReentryCase{"removing itself skips the next one in its bucket for this pass only",
                                  [](Probe& a, Probe& b, Probe& c, Probe&) {
                                      for (Probe* p : {&a, &b, &c}) EnableUpdates(*p);
                                      // When a leaves, b slides from index 1 to 0 while the pass
                                      // moves on to index 1, where c now stands. The next pass
                                      // starts with the shortened bucket and runs b and c.
                                      a.during = [&a] { DisableUpdates(a); };
                                  },
                                  "a c", "b c"},
                      ReentryCase{"removed before its turn does not run",
                                  [](Probe& a, Probe& b, Probe& c, Probe&) {
                                      for (Probe* p : {&a, &b, &c}) EnableUpdates(*p);
                                      // Here the gap lies ahead of the running position: c slides
                                      // into the place of b and is still reached.
                                      a.during = [&b] { DisableUpdates(b); };
                                  },
                                  "a c", "a c"},
                      ReentryCase{"added under a new code runs at the end of the same pass",
                                  [](Probe& a, Probe&, Probe&, Probe& d) {
                                      EnableUpdates(a);
                                      // The new code opens a bucket at the end of the order while
                                      // the pass is still going through it, so d gets its turn.
                                      a.during = [&d] { EnableUpdates(d); };
                                  },
                                  "a d", "a d"},
                      ReentryCase{"added to the running bucket runs in the same pass",
                                  [](Probe& a, Probe& b, Probe&, Probe&) {
                                      EnableUpdates(a);
                                      // The bucket being run is read as it grows, so b is reached
                                      // right after a.
                                      a.during = [&b] { EnableUpdates(b); };
                                  },
                                  "a b", "a b"},
                      ReentryCase{"added to a finished bucket waits for the next pass",
                                  [](Probe& a, Probe& b, Probe&, Probe& d) {
                                      EnableUpdates(a);
                                      EnableUpdates(d);
                                      // The pass is already in the bucket of d, behind the one
                                      // that b joins. In the next pass b runs straight after a and
                                      // before d.
                                      d.during = [&b] { EnableUpdates(b); };
                                  },
                                  "a d", "a b d"}));

// ---------------------------------------------------------------- failures

class FailingListener : public TimeManagerTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(FailingListener, IsLoggedOnceDroppedAndTheRestWaitForTheNextPass) {
    const Kind kind = GetParam();
    StartManager();
    Probe a("a", journal), bad("bad", journal), c("c", journal);
    // One throw only: from the second frame on, bad could run normally, so its absence there
    // proves that it was dropped from the registry.
    bad.throwsLeft = 1;
    for (Probe* p : {&a, &bad, &c}) Add(kind, *p);
    int callbacks = 0;
    // Together with the late callback below this gives two counts a frame: 2 after the first frame
    // and 6 after the third, whichever pass fails.
    TimeManager::AddUpdateCallback(Action([&callbacks] { ++callbacks; }));
    TimeManager::LateUpdateCallback.Add(Action([&callbacks] { ++callbacks; }));
    EXPECT_EQ(Frame(), "a bad");
    EXPECT_EQ(log().Count("bad failed"), 1);
    EXPECT_EQ(callbacks, 2);  // the steps after the listeners still ran
    // c was cut off by the failure in the first frame but kept its registration.
    EXPECT_EQ(Frame(), "a c");
    EXPECT_EQ(Frame(), "a c");
    EXPECT_EQ(log().Count("bad failed"), 1);
    EXPECT_EQ(callbacks, 6);
}

INSTANTIATE_TEST_SUITE_P(AllPasses, FailingListener, ::testing::Values(Kind::Update, Kind::Fixed, Kind::Late));

TEST_F(TimeManagerTest, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    Probe late("late", journal);
    EnableLateUpdates(late);
    int after = 0;
    TimeManager::AddUpdateCallback(Action([] { throw std::runtime_error("callback failed"); }));
    TimeManager::AddUpdateCallback(Action([&after] { ++after; }));
    // Update callbacks already run in the manager's first frame, so two frames give two log
    // entries.
    Step(2, kStep);
    EXPECT_EQ(log().Count("callback failed"), 2);  // it stays in the list
    EXPECT_EQ(after, 0);                           // what follows it waits, as after any failure
    // The failure ends the update step alone; the late pass of the same frame still runs.
    EXPECT_EQ(Frame(), "late");
}

// ---------------------------------------------------------------- callbacks

struct Counter {
    int hits = 0;
    int other = 0;
    void Hit() { ++hits; }
    void Other() { ++other; }
};

// A free function has no target to count on, so the count is global and each test that uses it has
// to reset it.
int g_freeHits = 0;
void FreeHit() {
    ++g_freeHits;
}

struct DoublingCase {
    bool allowDoubling;
    int perFrame;
};

class UpdateCallbackDoubling : public TimeManagerTest, public ::testing::WithParamInterface<DoublingCase> {};

TEST_P(UpdateCallbackDoubling, SameTargetAndMethodIsAddedOnceUnlessDoublingIsAllowed) {
    Counter counter;
    g_freeHits = 0;
    for (int i = 0; i < 2; ++i) {
        TimeManager::AddUpdateCallback(Action::Bind(&counter, &Counter::Hit), GetParam().allowDoubling);
        // The free function goes through the same duplicate check as the bound method, with no
        // target to compare.
        TimeManager::AddUpdateCallback(Action(&FreeHit), GetParam().allowDoubling);
    }
    TimeManager::Instance();
    Step(1, kStep);
    EXPECT_EQ(counter.hits, GetParam().perFrame);
    EXPECT_EQ(g_freeHits, GetParam().perFrame);
    TimeManager::RemoveUpdateCallback(Action::Bind(&counter, &Counter::Hit));
    Step(1, kStep);
    // Removal takes one registration. Without doubling that is 1 call and then 0, in total 1; with
    // doubling 2 calls and then 1, in total 3. Both equal twice the rate minus one.
    EXPECT_EQ(counter.hits, 2 * GetParam().perFrame - 1);
}

INSTANTIATE_TEST_SUITE_P(Table, UpdateCallbackDoubling,
                         ::testing::Values(DoublingCase{false, 1}, DoublingCase{true, 2}));

TEST_F(TimeManagerTest, OtherTargetsOrMethodsAreDifferentCallbacks) {
    Counter one, two;
    TimeManager::AddUpdateCallback(Action::Bind(&one, &Counter::Hit));
    TimeManager::AddUpdateCallback(Action::Bind(&two, &Counter::Hit));
    TimeManager::AddUpdateCallback(Action::Bind(&one, &Counter::Other));
    // Copies of one Action count as the same callback, but two lambdas with the same text do not.
    // The bound method, this lambda and the later one make 3 hits.
    const Action lambda([&one] { ++one.hits; });
    TimeManager::AddUpdateCallback(lambda);
    TimeManager::AddUpdateCallback(lambda);                          // its own copy: refused
    TimeManager::AddUpdateCallback(Action([&one] { ++one.hits; }));  // another lambda: added
    TimeManager::Instance();
    Step(1, kStep);
    EXPECT_EQ(one.hits, 3);
    EXPECT_EQ(two.hits, 1);
    EXPECT_EQ(one.other, 1);
}

TEST_F(TimeManagerTest, PassesAndCallbacksKeepTheFrameOrder) {
    Probe p("listener", journal);
    EnableUpdates(p);
    EnableLateUpdates(p);
    EnableFixedUpdates(p);
    TimeManager::AddUpdateCallback(Action([this] { journal.push_back("update callback"); }));
    const Action late([this] { journal.push_back("late callback"); });
    TimeManager::LateUpdateCallback.Add(late);
    TimeManager::LateUpdateCallback.Add(late);  // duplicates allowed here
    // Uses up the starting frame; Frame then clears what it wrote.
    Step(1, kStep);
    // The first two entries are the fixed and update passes, the third listener is the late one.
    // Callbacks of a pass come after its listeners.
    EXPECT_EQ(Frame(), "listener listener update callback listener late callback late callback");
    // Takes away one of the two equal entries, so the late callback still runs once.
    TimeManager::LateUpdateCallback.Remove(late);
    EXPECT_EQ(Frame(), "listener listener update callback listener late callback");
}

// ---------------------------------------------------------------- clock

TEST_F(TimeManagerTest, ClockReadsZeroUntilItsScaleIsSet) {
    // Ten frames of 0.1 s advance the engine's clock to 1 s, while the manager's time stays at 0
    // because its scale has not been set.
    Step(10, 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_EQ(TimeManager::Time(), 0.0f);
    Step(1, 0.1f);
    EXPECT_EQ(TimeManager::DeltaTime(), 0.0f);
    TimeManager::SetTimeScale(2.0f);
    EXPECT_FLOAT_EQ(TimeManager::TimeScale(), 2.0f);
    // Eleven frames have passed, so 1.1 s times 2 gives 2.2. The scale applies to the total when
    // it is read, so changing it makes the clock jump.
    EXPECT_FLOAT_EQ(TimeManager::Time(), 2.2f);  // the whole elapsed time, scaled now
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(TimeManager::DeltaTime(), 0.2f);
}

TEST_F(TimeManagerTest, ManualPhysicsStepRunsAtStartAndInEveryLatePass) {
    std::vector<float> steps;
    std::vector<float> deltaSeen;
    // Replaces the physics step with a recorder. It also notes the manager's deltaTime during the
    // step, which differs from the value seen between steps.
    TimeManager::SetManualPhysicsStep([&](float dt) {
        steps.push_back(dt);
        deltaSeen.push_back(TimeManager::Instance().deltaTime);
    });
    // Must be on before the first frame, or the step made at Start would be missing from the
    // count.
    TimeManager::Instance().updatePhysics = true;
    Time::setTimeScale(0.5f);
    Step(3, 0.1f);
    ASSERT_EQ(steps.size(), 4u);                                // Start, then three late passes
    for (float dt : steps) EXPECT_FLOAT_EQ(dt, 0.05f);          // scaled frame time
    for (float dt : deltaSeen) EXPECT_FLOAT_EQ(dt, 0.1f);       // unscaled while stepping
    // Half of the 0.1 s frame. Code that runs inside the stepper sees 0.1 instead, so the value is
    // switched for the step and put back afterwards.
    EXPECT_FLOAT_EQ(TimeManager::Instance().deltaTime, 0.05f);  // then the frame time again
}

// With updatePhysics on, the world moves only through the manager: once per
// frame by the frame's time, not by the engine's fixed steps; off again, the
// engine steps it as before.
TEST_F(TimeManagerTest, ManualStepperAloneMovesThePhysicsWorld) {
    GameObject* ball = Make("ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    // High enough that the ball keeps falling freely for the whole test.
    ball->transform().setPosition({0, 100, 0});
    TimeManager& manager = TimeManager::Instance();
    manager.updatePhysics = true;
    Step();
    EXPECT_FALSE(Physics::autoSimulation());
    const float start = ball->transform().position().y;
    Time::setTimeScale(0.0f);
    // The ball already has some speed from the first step, so an unchanged height shows that no
    // step was made, not merely that gravity was off.
    Step(5);
    EXPECT_FLOAT_EQ(ball->transform().position().y, start) << "a paused manager steps nothing";
    Time::setTimeScale(1.0f);
    Step(30);
    const float fallen = start - ball->transform().position().y;
    // Half a second of free fall, about 1.2 m.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.3f);

    manager.updatePhysics = false;
    // The manager needs a frame to hand the stepping back to the engine.
    Step();
    EXPECT_TRUE(Physics::autoSimulation());
    const float before = ball->transform().position().y;
    Step(10);
    EXPECT_LT(ball->transform().position().y, before) << "the engine steps the world again";
}

// ---------------------------------------------------------------- the single manager

TEST_F(TimeManagerTest, CreatedOnDemandKeptAcrossScenesAndNeverDoubled) {
    // Loading this scene brings a second manager, which has to give way to the one that already
    // exists.
    world().RegisterScene("PackagesTimeManagerScene",
                          [] { GameObject::Create("TimeManager")->AddComponent<TimeManager>(); });
    int callbacks = 0;
    TimeManager::AddUpdateCallback(Action([&callbacks] { ++callbacks; }));
    Probe p("p", journal);
    EnableUpdates(p);
    TimeManager* first = &TimeManager::Instance();
    ASSERT_NE(GameObject::Find("TimeManager"), nullptr);
    EXPECT_EQ(first->name(), "TimeManager");

    LoadScene("PackagesTimeManagerScene");
    EXPECT_EQ(&TimeManager::Instance(), first);
    Step(1, kStep);  // the scene's duplicate runs its first frame before it goes
    // The duplicate lives through this frame too, yet the callback ran once, so it must not run
    // the shared callbacks a second time.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(world().FindObjectsOfType<TimeManager>().size(), 1u);
    // The listener registered before the scene change is still there and runs once a frame.
    EXPECT_EQ(Frame(), "p");
}

}  // namespace
}  // namespace fc::Packages::TimeManagement
