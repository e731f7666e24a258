/*
 * Pins down when the world calls a component's callbacks and in which order. Recorder components
 * append their id and the callback's name to one shared list, and the tests change the scene, step
 * frames and compare that list with the expected sequence. Activation and enabling call back at
 * once, Start waits for the next frame, and Destroy takes effect at the end of a frame. Since the
 * list gathers everything, a test clears it after its setup and before the part it measures.
 * Searches, destruction and messages are checked on the same world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

// Shared by all recorders, so that the order between different components shows as well as the
// order within one.
std::vector<std::string> g_calls;

// Awake and OnEnable run inside AddComponent on an active object, so they are logged as "r" even
// when the caller sets id on the returned pointer.
class Recorder : public Component {
public:
    std::string id = "r";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnGUI() override { g_calls.push_back(id + ".OnGUI"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class Lifecycle : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Entries left by an earlier test would otherwise break the exact comparisons.
        g_calls.clear();
    }
};

TEST_F(Lifecycle, FrameOrderAndFixedStepCount) {
    MakeWith<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    EXPECT_EQ(Time::frameCount(), 0);
    Step(1, 0.05f);  // 0.05 s holds two fixed steps of 0.02 s; not started yet during them
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "r.OnGUI"}));
    EXPECT_EQ(Time::frameCount(), 1);
    g_calls.clear();
    Step(1, 0.03f);  // 0.01 carried + 0.03 = two steps
    // The fixed steps run before Update in a frame; now that the component has started, it takes
    // part in them.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"r.FixedUpdate", "r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnGUI"}));
}

TEST_F(Lifecycle, TimeScaleZeroPausesFixedStepsAndScaledTime) {
    MakeWith<Recorder>();
    // Gets Start out of the way, so the counts below hold frame callbacks only.
    Step(1);
    g_calls.clear();
    Time::setTimeScale(0.0f);
    const float before = Time::time();
    Step(10);
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 0);
    // Update goes on at time scale 0, with a delta time of 0; only the fixed steps stop.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 10);
    Time::setTimeScale(1.0f);
    Step(60);
    EXPECT_NEAR(Time::time() - before, 1.0f, 1e-4f);
    // The first frame left 1/60 s over; with one more second that makes about 1.0167 s, which
    // holds 50 fixed steps of 0.02 s.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 50);
}

TEST_F(Lifecycle, InactiveObjectsWaitForActivationAndDisabledComponentsStillAwake) {
    GameObject* go = Make("a");
    go->SetActive(false);
    // On an inactive object even Awake is held back; activating the object below runs it together
    // with OnEnable, before any step.
    auto* r = go->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    Step();
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    // Disabled before its first frame, so Start is still owed and must not run in the step that
    // follows.
    r->setEnabled(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
    g_calls.clear();
    Step();
    EXPECT_TRUE(g_calls.empty());  // no Start or Update while disabled

    GameObject* other = Make("b");
    auto* d = other->AddComponent<Recorder>();  // awakes at once
    d->id = "d";
    g_calls.clear();
    d->setEnabled(false);
    d->setEnabled(true);
    // Toggling calls back immediately and never repeats Awake.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d.OnDisable", "d.OnEnable"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    GameObject* parent = Make("p");
    GameObject* child = Make("c");
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Recorder>()->id = "c";
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched, which is how it comes back by itself when the parent is
    // shown again.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_EQ(GameObject::Find("c"), nullptr);  // searches see active objects only
    parent->SetActive(true);
    EXPECT_EQ(GameObject::Find("c"), child);
}

TEST_F(Lifecycle, DestroyHappensAtTheEndOfTheFrameAndClearsHandles) {
    GameObject* parent = Make("p");
    GameObject* child = Make("c");
    child->transform().SetParent(&parent->transform());
    auto* r = child->AddComponent<Recorder>();
    Ref<Recorder> ref = r;
    Ref<GameObject> parentRef = parent;
    Step();
    g_calls.clear();
    Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    // The doomed objects still go through this whole frame's callbacks, and the teardown follows
    // them.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(ref.get(), nullptr);
    // How many fixed steps fall in this frame depends on the time carried over, which is not what
    // this test is about.
    std::erase(g_calls, "r.FixedUpdate");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnGUI", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(Lifecycle, DestroyWithDelayUsesScaledTime) {
    GameObject* go = Make("x");
    Ref<GameObject> ref = go;
    Destroy(go, 1.0f);
    StepSeconds(0.9f);
    EXPECT_TRUE(ref);
    Time::setTimeScale(0.0f);
    // Five seconds at scale 0 add nothing to the 0.9 s already counted; the last 0.2 s then
    // carries it past the 1 s delay.
    StepSeconds(5.0f);
    EXPECT_TRUE(ref);
    Time::setTimeScale(1.0f);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject* go = Make("x");
    auto* r = go->AddComponent<Recorder>();
    // The overload for a component removes only that component; the object must still be found
    // afterwards.
    Destroy(r);
    Step();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("x"), go);
}

class LateRecorder : public Recorder {
public:
    // Set in the constructor because Awake is logged before AddComponent returns; set any later,
    // "late.Awake" would appear as "r.Awake".
    LateRecorder() { id = "late"; }
};

class Spawner : public Component {
public:
    void Update() override {
        // Without this flag a new object would be made in each frame and the counts of one would
        // not hold.
        if (spawned) return;
        spawned = true;
        GameObject::Create("late")->AddComponent<LateRecorder>();
    }
    bool spawned = false;
};

TEST_F(Lifecycle, ObjectsMadeDuringUpdateStartNextFrame) {
    MakeWith<Spawner>();
    Step();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Awake"), 1);
    // Not started this frame, so no Update or LateUpdate for it yet.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Update"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Start"), 0);
    Step();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Start"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "late.Update"), 1);
}

// Many made in one Update (the pass's list grows while it is walked) each
// run once a frame from the next one on, after the older ones, in the order made.
class Breeder : public Recorder {
public:
    void Update() override {
        // Keeps the breeder's own entry in the log, ahead of those of the components it makes.
        Recorder::Update();
        if (bred) return;
        bred = true;
        for (int i = 0; i < 40; ++i) GameObject::Create("kid")->AddComponent<Recorder>()->id = "k" + std::to_string(i);
    }
    bool bred = false;
};

TEST_F(Lifecycle, ManyObjectsMadeDuringUpdateJoinEveryPassInCreationOrder) {
    MakeWith<Breeder>()->id = "b";
    Step();
    // Drops the first frame, including the new components' Awake entries, which were logged before
    // their ids were set.
    g_calls.clear();
    Step();
    std::vector<std::string> updates;
    // The dot matters: "k0.LateUpdate" and "k0.FixedUpdate" end in "Update" but not in ".Update".
    for (const std::string& c : g_calls)
        if (c.ends_with(".Update")) updates.push_back(c);
    // The breeder and its 40 children, one entry each.
    ASSERT_EQ(updates.size(), 41u);
    EXPECT_EQ(updates.front(), "b.Update");
    for (int i = 0; i < 40; ++i) EXPECT_EQ(updates[i + 1], "k" + std::to_string(i) + ".Update");
    EXPECT_EQ(
        std::count_if(g_calls.begin(), g_calls.end(), [](const std::string& c) { return c.ends_with(".LateUpdate"); }),
        41);
}

TEST_F(Lifecycle, FindByNameTagAndTypeInCreationOrder) {
    GameObject* a = Make("car");
    a->setTag("tagcar");
    GameObject* b = Make("car");
    b->setTag("tagcar");
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    // Both objects share name and tag, so the one made first must win.
    EXPECT_EQ(GameObject::Find("car"), a);
    EXPECT_EQ(GameObject::FindWithTag("tagcar"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("tagcar"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(FindObjectOfType<Recorder>(), a->GetComponent<Recorder>());
    // Hiding the first shows that the searches by tag and type skip inactive objects and move on
    // to the next.
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("tagcar"), b);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(GameObject::Find("nothing"), nullptr);
}

// A type with no frame callbacks of its own: the passes learn to leave it out.
class Quiet : public Component {
public:
    int starts = 0;
    void Start() override { ++starts; }
};

TEST_F(Lifecycle, HiddenComponentsStartAndRunInCreationOrderWhenShownWhateverTheOthersTaught) {
    MakeWith<Quiet>("quiet shown");  // teaches the passes that Quiet has no Update
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    GameObject* q = Make("quiet hidden");
    for (GameObject* go : {a, b, q}) go->SetActive(false);
    a->AddComponent<Recorder>()->id = "a";
    b->AddComponent<Recorder>()->id = "b";
    auto* hiddenQuiet = q->AddComponent<Quiet>();
    // Several frames pass while the three are hidden, so the passes have already run without them
    // when they are shown.
    Step(3);
    EXPECT_TRUE(g_calls.empty());
    // Shown in the other order within one frame: they still start and run as they were made.
    b->SetActive(true);
    a->SetActive(true);
    q->SetActive(true);
    g_calls.clear();
    Step(1, 0.01f);
    // Each pass goes through all components before the next begins, and a comes before b although
    // b was shown first. No FixedUpdate appears because the fixed steps come before Start in a
    // frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate", "a.OnGUI", "b.OnGUI"}));
    // Having no frame callbacks must not cost a component its Start.
    EXPECT_EQ(hiddenQuiet->starts, 1);
    // Hidden again and shown once more: no second Start, the frame callbacks resume.
    a->SetActive(false);
    Step(2, 0.01f);
    a->SetActive(true);
    g_calls.clear();
    Step(1, 0.01f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Start"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.Update"), 1);
}

TEST_F(Lifecycle, DestroyingOldAndNewObjectsKeepsTheOthersInCreationOrder) {
    std::vector<Ref<GameObject>> made;
    for (int i = 0; i < 12; ++i) made.emplace_back(Make("o" + std::to_string(i)));
    GameObject* parent = made[5].get();
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < 30; ++i) {
        GameObject* child = Make("child");
        child->transform().SetParent(&parent->transform());
        children.emplace_back(child);
    }
    GameObject* late = Make("late");
    late->AddComponent<Recorder>()->id = "late";
    // 43 objects here: the 12 numbered ones, 30 children and "late".
    const size_t before = world().objects().size();
    Destroy(made[1].get());  // one of the first made
    Destroy(parent);         // a parent with many children
    Destroy(made[11].get());
    Destroy(late->GetComponent<Recorder>());  // a component alone
    Step();
    // Three are destroyed by name, o1, o5 and o11, and o5 takes its 30 children along: 43 - 3 - 30
    // = 10.
    EXPECT_EQ(world().objects().size(), before - 3 - children.size());
    for (const Ref<GameObject>& child : children) EXPECT_FALSE(child);
    std::vector<std::string> names;
    for (const auto& go : world().objects()) names.push_back(go->name());
    EXPECT_EQ(names, (std::vector<std::string>{"o0", "o2", "o3", "o4", "o6", "o7", "o8", "o9", "o10", "late"}));
    EXPECT_EQ(late->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(late->components().size(), 1u);  // its transform
    // The lists hold nothing dead: the next frames run and find as before.
    Step(2);
    EXPECT_EQ(GameObject::Find("o10"), made[10].get());
}

// Reads where a sibling stands as it is destroyed after it.
class SiblingWatcher : public Component {
public:
    // A Ref reads as empty once its object is gone, so the position is read only while the sibling
    // still exists.
    Ref<GameObject> sibling;
    // Points to a variable of the test, because the watcher itself is gone by the time the result
    // is checked.
    Vector3* seen = nullptr;
    void OnDestroy() override {
        if (sibling) *seen = sibling->transform().position();
    }
};

TEST_F(Lifecycle, ChildrenDestroyedWithTheirParentKeepTheirWorldPose) {
    GameObject* parent = Make("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(Quaternion::Euler(0, 90, 0));
    GameObject* first = Make("first");
    first->transform().SetParent(&parent->transform(), false);
    // The parent's quarter turn carries this offset onto the x axis, so the world position is
    // about 12, 0, 0. Had the parent's pose been lost first, the watcher would read 0, 0, 2.
    first->transform().setLocalPosition({0, 0, 2});
    GameObject* second = Make("second");
    second->transform().SetParent(&parent->transform(), false);
    const Vector3 where = first->transform().position();
    // Starts at the origin, far from the expected position, so the test also fails if the watcher
    // never writes.
    Vector3 seen{};
    auto* watcher = second->AddComponent<SiblingWatcher>();
    watcher->sibling = first;
    watcher->seen = &seen;
    Destroy(parent);
    Step();
    EXPECT_NEAR(Vector3::Distance(seen, where), 0.0f, 1e-5f);
    EXPECT_EQ(world().objects().size(), 0u);
}

class Joy : public Component {
public:
    float value = 0;
    int stops = 0;
    bool OnMessage(std::string_view m, const MessageArg& arg) override {
        if (m == "SetJoy") {
            // Throws if the message carries another type, so "SetJoy" has to be sent with a float,
            // as in 0.5f.
            value = std::get<float>(arg);
            return true;
        }
        if (m == "StopController") {
            ++stops;
            return true;
        }
        // Tells SendMessage that this component did not handle the message.
        return false;
    }
};

TEST_F(Lifecycle, SendMessageReachesEveryHandlerOfTheObject) {
    GameObject* go = Make("joy");
    auto* j1 = go->AddComponent<Joy>();
    auto* j2 = go->AddComponent<Joy>();
    // The first component's true does not end the delivery: the second one receives the value too.
    // The result is false only when neither handles the message.
    EXPECT_TRUE(go->SendMessage("SetJoy", 0.5f));
    EXPECT_TRUE(go->SendMessage("StopController"));
    EXPECT_FALSE(go->SendMessage("Unknown"));
    EXPECT_EQ(j1->value, 0.5f);
    EXPECT_EQ(j2->value, 0.5f);
    EXPECT_EQ(j1->stops, 1);
}

}  // namespace
}  // namespace fc
