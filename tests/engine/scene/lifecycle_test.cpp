#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

std::vector<std::string> g_calls;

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
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"r.FixedUpdate", "r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnGUI"}));
}

TEST_F(Lifecycle, TimeScaleZeroPausesFixedStepsAndScaledTime) {
    MakeWith<Recorder>();
    Step(1);
    g_calls.clear();
    Time::setTimeScale(0.0f);
    const float before = Time::time();
    Step(10);
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 10);
    Time::setTimeScale(1.0f);
    Step(60);
    EXPECT_NEAR(Time::time() - before, 1.0f, 1e-4f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.FixedUpdate"), 50);
}

TEST_F(Lifecycle, InactiveObjectsWaitForActivationAndDisabledComponentsStillAwake) {
    GameObject* go = Make("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty());
    Step();
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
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
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(ref.get(), nullptr);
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
    StepSeconds(5.0f);
    EXPECT_TRUE(ref);
    Time::setTimeScale(1.0f);
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    GameObject* go = Make("x");
    auto* r = go->AddComponent<Recorder>();
    Destroy(r);
    Step();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("x"), go);
}

class LateRecorder : public Recorder {
public:
    LateRecorder() { id = "late"; }
};

class Spawner : public Component {
public:
    void Update() override {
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

TEST_F(Lifecycle, FindByNameTagAndTypeInCreationOrder) {
    GameObject* a = Make("car");
    a->setTag("tagcar");
    GameObject* b = Make("car");
    b->setTag("tagcar");
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::Find("car"), a);
    EXPECT_EQ(GameObject::FindWithTag("tagcar"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("tagcar"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(FindObjectOfType<Recorder>(), a->GetComponent<Recorder>());
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("tagcar"), b);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(GameObject::Find("nothing"), nullptr);
}

class Joy : public Component {
public:
    float value = 0;
    int stops = 0;
    bool OnMessage(std::string_view m, const MessageArg& arg) override {
        if (m == "SetJoy") {
            value = std::get<float>(arg);
            return true;
        }
        if (m == "StopController") {
            ++stops;
            return true;
        }
        return false;
    }
};

TEST_F(Lifecycle, SendMessageReachesEveryHandlerOfTheObject) {
    GameObject* go = Make("joy");
    auto* j1 = go->AddComponent<Joy>();
    auto* j2 = go->AddComponent<Joy>();
    EXPECT_TRUE(go->SendMessage("SetJoy", 0.5f));
    EXPECT_TRUE(go->SendMessage("StopController"));
    EXPECT_FALSE(go->SendMessage("Unknown"));
    EXPECT_EQ(j1->value, 0.5f);
    EXPECT_EQ(j2->value, 0.5f);
    EXPECT_EQ(j1->stops, 1);
}

}  // namespace
}  // namespace fc
