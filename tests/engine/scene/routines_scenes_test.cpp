/*
 * Steps a small world frame by frame and checks coroutines, prefab copies, scene loads and
 * transform arithmetic after each step. The routine tests share a component that lists each stage
 * it reaches, mostly with the frame number, so order and timing can be read back. The scene tests
 * register builder functions by name, load them at the end of a frame or from inside Update, then
 * search by name to see what went and what stayed. The transform tests make their own World
 * instead of using the fixture, and compare poses with worked results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

class Waiter : public Component {
public:
    std::vector<std::string> events;
    int ticks = 0;

    // Goes through three kinds of wait in turn. Each entry carries the frame count at the moment
    // of resuming, so a routine woken a frame early or late shows up in the text.
    RoutineTask Seconds() {
        events.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds{0.5f};
        events.push_back("half@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        events.push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        events.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    // Has no end of its own, so it leaves the world only when stopped or when its component goes.
    // The increment comes before the wait, so starting it already counts one tick.
    RoutineTask Ticker() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    RoutineTask Inner() {
        events.push_back("inner");
        co_await WaitForSeconds{0.1f};
        events.push_back("inner done");
    }
    // Awaiting another routine runs it to its first wait within the same call; this body goes on
    // only once the inner one has finished.
    RoutineTask Outer() {
        co_await Inner();
        events.push_back("outer done");
    }
    RoutineTask Thrower() {
        // Waiting first makes the exception surface while the world is stepping, not inside
        // StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

using Routines = test::WorldFixture;

TEST_F(Routines, WaitsResumeInTheirPhases) {
    auto* w = MakeWith<Waiter>();
    Step();                           // frame 0
    w->StartCoroutine(w->Seconds());  // runs at once to its first wait
    ASSERT_EQ(w->events.size(), 1u);
    EXPECT_EQ(w->events[0], "begin@1");
    // 0.5 s at 1/60 s per frame: due in the 30th frame after the start.
    Step(29);
    EXPECT_EQ(w->events.size(), 1u);
    Step(1);
    ASSERT_EQ(w->events.size(), 2u);
    EXPECT_EQ(w->events[1], "half@30");
    Step(1);
    ASSERT_EQ(w->events.size(), 4u);
    EXPECT_EQ(w->events[2], "next@31");
    EXPECT_EQ(w->events[3], "eof@31");  // the same frame's end
    EXPECT_EQ(world().routineCount(), 0);
}

TEST_F(Routines, TimeScaleZeroHoldsSecondsButNotFrames) {
    auto* w = MakeWith<Waiter>();
    w->StartCoroutine(w->Seconds());
    w->StartCoroutine(w->Ticker());
    Time::setTimeScale(0.0f);
    Step(100);
    EXPECT_EQ(w->events.size(), 1u);
    EXPECT_EQ(w->ticks, 100);  // once at the start, then once a frame from the next one
    Time::setTimeScale(1.0f);
    // At normal scale 30 frames cover the half second and the 31st resumes NextFrame, so begin,
    // half and next are listed at least; the end-of-frame entry may make it four.
    Step(31);
    EXPECT_GE(w->events.size(), 3u);
}

TEST_F(Routines, EndWithTheirComponentNotWithDeactivation) {
    auto* w = MakeWith<Waiter>();
    w->StartCoroutine(w->Ticker());
    Step(3);
    w->gameObject().SetActive(false);
    Step(3);
    EXPECT_EQ(w->ticks, 6);           // hiding the object does not stop it
    w->StartCoroutine(w->Seconds());  // asleep for half a second when its owner goes
    Step(3);
    // Two routines are alive here: the endless ticker and a half-second wait only three frames
    // old. Both must go with the component, and w must not be used once the destruction has been
    // carried out.
    Destroy(&w->gameObject());
    Step(3);
    EXPECT_EQ(world().routineCount(), 0);
}

TEST_F(Routines, StopAndNestAndErrors) {
    auto* w = MakeWith<Waiter>();
    const Coroutine c = w->StartCoroutine(w->Ticker());
    // The start gives the first tick and the second step gives the other, because a routine
    // started between steps counts as run for the coming frame. The five steps after the stop must
    // add nothing.
    Step(2);
    w->StopCoroutine(c);
    Step(5);
    EXPECT_EQ(w->ticks, 2);

    w->StartCoroutine(w->Outer());
    EXPECT_EQ(w->events, (std::vector<std::string>{"inner"}));
    StepSeconds(0.2f);
    EXPECT_EQ(w->events, (std::vector<std::string>{"inner", "inner done", "outer done"}));

    w->StartCoroutine(w->Thrower());
    // The first step leaves the routine waiting and the second resumes it into the throw. The
    // error reaches the log instead of the caller, and the failed routine is dropped like the
    // stopped and finished ones, leaving a count of 0.
    Step(2);
    EXPECT_TRUE(log().Contains("boom"));
    EXPECT_EQ(world().routineCount(), 0);
}

class Wired : public Component {
public:
    Ref<Transform> partner;
    bool sawPartnerInAwake = false;
    void Awake() override { sawPartnerInAwake = static_cast<bool>(partner); }
};

using Scenes = test::WorldFixture;

TEST_F(Scenes, InstantiateWiresReferencesBeforeAwakeAndPlacesTheCopy) {
    const Prefab prefab("Car", [](GameObject& root) {
        GameObject* wheel = GameObject::Create("wheel");
        wheel->transform().SetParent(&root.transform());
        wheel->transform().setLocalPosition({1, 0, 0});
        // The reference is assigned after AddComponent returns, so the copy sees it in Awake only
        // if Awake is held back until this builder has finished.
        root.AddComponent<Wired>()->partner = &wheel->transform();
    });
    GameObject* a = Instantiate(prefab, {10, 0, 0}, Quaternion::Euler(0, 90, 0));
    GameObject* b = Instantiate(prefab, {20, 0, 0}, Quaternion::identity());
    EXPECT_TRUE(a->GetComponent<Wired>()->sawPartnerInAwake);
    EXPECT_NE(a->GetComponent<Wired>()->partner.get(), b->GetComponent<Wired>()->partner.get());
    // A quarter turn about y carries the local offset (1, 0, 0) to (0, 0, -1), and the root at x =
    // 10 puts the wheel at (10, 0, -1).
    const Vector3 wheel = a->transform().Find("wheel")->position();
    EXPECT_NEAR(wheel.x, 10.0f, 1e-4f);
    EXPECT_NEAR(wheel.z, -1.0f, 1e-4f);

    Resources::Register("Car/Car_Ai3", prefab);
    EXPECT_TRUE(Resources::Load("Car/Car_Ai3"));
    EXPECT_FALSE(Resources::Load("Car/Car_Ai99"));
}

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    world().RegisterScene("MainMenu", [] { GameObject::Create("menu"); });
    world().RegisterScene("GameMenu", [] { GameObject::Create("game"); });
    LoadScene("MainMenu");
    GameObject* keeper = Make("keeper");
    DontDestroyOnLoad(keeper);
    // A Ref tests false once its object is destroyed, which the raw pointer could not show.
    Ref<GameObject> keeperRef = keeper;
    StepSeconds(1.0f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0f, 1e-3f);
    SceneManager::LoadScene("GameMenu");
    EXPECT_NE(GameObject::Find("menu"), nullptr);  // not before the end of the frame
    Step();
    EXPECT_EQ(GameObject::Find("menu"), nullptr);
    EXPECT_NE(GameObject::Find("game"), nullptr);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(SceneManager::activeSceneName(), "GameMenu");
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);

    // An unregistered name is reported in the log and leaves the current scene active.
    SceneManager::LoadScene("NoSuchScene");
    Step();
    EXPECT_TRUE(log().Contains("NoSuchScene"));
    EXPECT_EQ(SceneManager::activeSceneName(), "GameMenu");
}

// A survivor that loads a scene straight from its Update: the old scene's
// components leave the pass's list under the walk, which must go on safely.
class LoadsNow : public Component {
public:
    void Update() override {
        if (world == nullptr) return;
        // The pointer is copied and cleared before the load because this component survives it and
        // is updated again; otherwise it would load the scene every frame.
        World* w = world;
        world = nullptr;
        w->LoadSceneNow("GameMenu");
    }
    World* world = nullptr;
};

class Counts : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

TEST_F(Scenes, ASceneLoadedFromInsideUpdateLeavesThePassSound) {
    world().RegisterScene("MainMenu", [] {
        for (int i = 0; i < 20; ++i) GameObject::Create("menu")->AddComponent<Counts>();
    });
    world().RegisterScene("GameMenu", [] { GameObject::Create("game"); });
    LoadScene("MainMenu");
    GameObject* loader = Make("loader");
    DontDestroyOnLoad(loader);
    loader->AddComponent<LoadsNow>()->world = &world();
    // With this second batch, entries created both before and after the loader leave the list
    // while it is being walked.
    for (int i = 0; i < 20; ++i) GameObject::Create("menu")->AddComponent<Counts>();
    Step();
    Step();
    EXPECT_EQ(GameObject::Find("menu"), nullptr);
    EXPECT_NE(GameObject::Find("game"), nullptr);
    EXPECT_EQ(SceneManager::activeSceneName(), "GameMenu");
}

TEST(Transform, HierarchyMath) {
    World world;
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    p->transform().setPosition({1, 2, 3});
    p->transform().setRotation(Quaternion::Euler(0, 90, 0));
    p->transform().setLocalScale({2, 2, 2});
    c->transform().SetParent(&p->transform(), false);
    c->transform().setLocalPosition({0, 0, 1});
    // Local (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and shifts by (1, 2, 3) to give (3,
    // 2, 3). The inverse must bring z back to 1.
    const Vector3 pos = c->transform().position();
    EXPECT_NEAR(pos.x, 3.0f, 1e-4f);
    EXPECT_NEAR(pos.z, 3.0f, 1e-4f);
    const Vector3 back = p->transform().InverseTransformPoint(pos);
    EXPECT_NEAR(back.z, 1.0f, 1e-4f);
    // Reparenting with worldPositionStays keeps the world pose.
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(c->transform().lossyScale().x, 2.0f, 1e-4f);
    // A cycle is refused.
    c->transform().SetParent(&p->transform());
    // c is already under p, so this request would close a loop; p has to stay a root.
    p->transform().SetParent(&c->transform());
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST(Transform, TurnAndAdvanceIsATurnThenAStepAlongTheNewHeadingInOneChange) {
    World world;
    GameObject* root = GameObject::Create("root");
    root->transform().setPosition({4, 0, -2});
    root->transform().setRotation(Quaternion::Euler(0, 30, 0));
    root->transform().setLocalScale({1, 1, 2});
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* limb = GameObject::Create("limb");
    // Both start from the same local pose under a turned, unevenly scaled root, so a difference at
    // the end can come only from how they were moved.
    for (GameObject* go : {a, b}) {
        go->transform().SetParent(&root->transform(), false);
        go->transform().setLocalPosition({1, 0.5f, 3});
    }
    limb->transform().SetParent(&a->transform(), false);
    limb->transform().setLocalPosition({0, 0, 1});
    const Quaternion q = Quaternion::Euler(0, -75, 0);
    // The reference object turns first, so forward() on the next line already reads the new
    // heading; stepping before turning would end elsewhere.
    b->transform().setRotation(q);
    b->transform().setPosition(b->transform().position() + b->transform().forward() * 0.7f);
    const Vector3 limbBefore = limb->transform().position();
    const unsigned version = limb->transform().version();
    a->transform().TurnAndAdvance(q, 0.7f);
    EXPECT_EQ(a->transform().position(), b->transform().position());
    EXPECT_EQ(a->transform().rotation(), b->transform().rotation());
    EXPECT_GT(limb->transform().version(), version);  // the child moved with it
    EXPECT_GT(Vector3::Distance(limb->transform().position(), limbBefore), 0.1f);
}

}  // namespace
}  // namespace fc
