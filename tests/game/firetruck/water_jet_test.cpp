/*
 * Checks the water nozzle and the joystick graphic. The knob's distance from its resting place
 * becomes a turn of the nozzle, held within a window of pitches; with the knob at rest the nozzle
 * eases toward the view's rotation instead. The water button sets a flag, and the next physics
 * step drains the controller's tank and shows or hides the jet. An active by_auto_btn suspends all
 * of this. The nozzle learns the knob's rest at its start, so the setup runs one frame before a
 * test moves anything.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/kits/virtual_joystick.h"
#include "engine/platform/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/firetruck/joy.h"
#include "game/firetruck/move_player.h"
#include "tests/game/firetruck/quiet_control.h"

namespace firecity::test {
namespace {

using fc::Quaternion;
using fc::Vector3;

constexpr float kAngleEps = 0.01f;

// Rotations are compared by the angle between them because one pose can be written as different
// Euler angles, as with -10 and 350.
void ExpectEuler(const fc::Transform& t, Vector3 expected, const char* what) {
    const float angle = Quaternion::Angle(t.rotation(), Quaternion::Euler(expected));
    EXPECT_LT(angle, kAngleEps) << what << ": pose " << t.eulerAngles().x << ", " << t.eulerAngles().y << ", "
                                << t.eulerAngles().z;
}

class WaterJetTest : public FiretruckFixture {
protected:
    // Builds a nozzle with its knob, view and jet connected, and gives the view a pose different
    // from the nozzle's so that easing can be seen.
    void SetUp() override {
        FiretruckFixture::SetUp();
        control = MakeControl();
        control->by_auto_btn = Make("by_auto_btn");
        control->by_auto_btn->SetActive(false);  // on foot
        knob = Make("knob");
        knob->transform().setPosition({1100.0f, 150.0f, 0.0f});
        view = Make("view");
        view->transform().setEulerAngles({20.0f, 30.0f, 0.0f});
        fx = Make("fx_water");
        fx->SetActive(false);
        jet = MakeWith<Move_player>("nozzle");
        jet->control = control;
        jet->joy1 = &fc::RectTransform::Of(*knob);
        jet->view = view;
        jet->fx_water = fx;
        nozzle().setEulerAngles({25.0f, 0.0f, 0.0f});
        PhysicsStep();  // starts, no physics step for it yet
    }

    fc::Transform& nozzle() const { return jet->transform(); }
    // The offset is in pixels from the rest at (1100, 150) and is not added to an earlier push.
    void PushKnob(fc::Vector2 by) { knob->transform().setPosition({1100.0f + by.x, 150.0f + by.y, 0.0f}); }

    QuietControl* control = nullptr;
    fc::GameObject* knob = nullptr;
    fc::GameObject* view = nullptr;
    fc::GameObject* fx = nullptr;
    Move_player* jet = nullptr;
};

TEST_F(WaterJetTest, StartFillsTheTankOnlyBeforeTheUpgradesAreRead) {
    EXPECT_EQ(control->waterbarcurrent, 2000.0f);
    EXPECT_EQ(jet->joystart, (fc::Vector2{1100.0f, 150.0f}));
    EXPECT_EQ(jet->viewstart.get(), &view->transform());

    // The start of this nozzle runs in the PhysicsStep below, when prefsLoaded and the 3500 are
    // already in place. Without that flag a start puts 2000 in the tank, as the first nozzle
    // showed.
    auto* bought = MakeWith<Move_player>("nozzle2");
    control->prefsLoaded = true;
    control->waterbarcurrent = 3500.0f;
    bought->control = control;
    PhysicsStep();
    EXPECT_EQ(control->waterbarcurrent, 3500.0f) << "the tank bought with upgrades stands";
}

TEST_F(WaterJetTest, JoystickAtRestEasesTowardTheRestPoseWithoutPitchLimits) {
    // Out-of-window pitches are left to the easing when the stick is idle.
    for (const float pitch : {12.0f, 25.0f, 55.0f}) {
        nozzle().setEulerAngles({pitch, 0.0f, 0.0f});
        const Quaternion before = nozzle().rotation();
        PhysicsStep();
        // One step covers 0.02 of the remaining angle, so the expected pose is worked out afresh
        // from the pose before it.
        const Quaternion expected = Quaternion::Slerp(before, view->transform().rotation(), kPhysicsStep);
        EXPECT_LT(Quaternion::Angle(nozzle().rotation(), expected), kAngleEps) << "pitch " << pitch;
        EXPECT_EQ(jet->joy, (fc::Vector2{0.0f, 0.0f}));
    }
    // After 600 steps 0.98 to the power 600 is left, about five millionths of the starting angle
    // and far below the tolerance.
    PhysicsStep(600);
    ExpectEuler(nozzle(), {20.0f, 30.0f, 0.0f}, "after a long rest");
}

TEST_F(WaterJetTest, PushedJoystickTurnsInsideThePitchWindowAndPutsOutsidersBack) {
    struct Case {
        Vector3 start;
        Vector3 expected;
    };
    // Travel (50, 100) px: yaw 0.5 and pitch 1.0 units, times 0.02 s times speedRotation 2.
    const std::vector<Case> cases = {
        {{12.0f, 30.0f, 0.0f}, {15.01f, 30.0f, 0.0f}},
        {{50.0f, 30.0f, 0.0f}, {39.9f, 30.0f, 0.0f}},
        {{350.0f, 30.0f, 0.0f}, {39.9f, 30.0f, 0.0f}},  // -10 reads 350: above the window
        {{25.0f, 30.0f, 0.0f}, {25.04f, 30.02f, 0.0f}},
        {{39.98f, 0.0f, 0.0f}, {40.02f, 0.02f, 0.0f}},  // a turn may carry it past the edge once
        {{25.0f, 30.0f, 10.0f}, {25.0f, 30.0f, 0.0f}},  // roll is removed (the turn itself is small)
    };
    // A hundred pixels make one unit, so this push reads as (0.5, 1.0). It stays in force for all
    // the cases, which change only the starting pose.
    PushKnob({50.0f, 100.0f});
    for (const Case& c : cases) {
        nozzle().setEulerAngles(c.start);
        PhysicsStep();
        const Vector3 e = nozzle().eulerAngles();
        EXPECT_NEAR(e.x, c.expected.x, 0.05f) << "from pitch " << c.start.x << " roll " << c.start.z;
        EXPECT_NEAR(e.y, c.expected.y, 0.05f) << "from pitch " << c.start.x << " roll " << c.start.z;
        // The difference is taken around the circle because a tiny negative roll would read as
        // almost 360.
        EXPECT_NEAR(fc::Mathf::DeltaAngle(e.z, 0.0f), 0.0f, 1e-3f) << "roll from " << c.start.z;
        EXPECT_NEAR(jet->joy.x, 0.5f, 1e-5f);
        EXPECT_NEAR(jet->joy.y, 1.0f, 1e-5f);
    }
}

TEST_F(WaterJetTest, SprayingDrainsTenPerPhysicsStepAndStopsWhenDry) {
    struct StepResult {
        float water;
        bool spraying;
        bool jetShown;
    };
    struct Case {
        float tank;
        std::vector<StepResult> steps;
    };
    // The jet stops in the step that would take the tank below 0, not in the one that reaches it.
    // From 15 the level goes to 5, then 5 - 10 is held at 0 and the spray ends. From 10 the first
    // step lands on 0 with the jet still showing, and the second turns it off.
    const std::vector<Case> cases = {
        {15.0f, {{5.0f, true, true}, {0.0f, false, false}, {0.0f, false, false}}},
        {10.0f, {{0.0f, true, true}, {0.0f, false, false}}},
        {3200.0f, {{3190.0f, true, true}, {3180.0f, true, true}, {3170.0f, true, true}}},
        {0.0f, {{0.0f, false, false}}},
    };
    for (const Case& c : cases) {
        control->waterbarcurrent = c.tank;
        // The button is pressed again for each case because running dry clears the flag.
        jet->WaterButton(true);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            PhysicsStep();
            const StepResult& want = c.steps[i];
            EXPECT_EQ(control->waterbarcurrent, want.water) << "tank " << c.tank << " step " << i + 1;
            EXPECT_EQ(jet->water, want.spraying) << "tank " << c.tank << " step " << i + 1;
            EXPECT_EQ(fx->activeSelf(), want.jetShown) << "tank " << c.tank << " step " << i + 1;
        }
    }
}

TEST_F(WaterJetTest, ReleasedButtonHidesTheJetOnTheNextPhysicsStep) {
    control->waterbarcurrent = 3200.0f;
    jet->WaterButton(true);
    PhysicsStep();
    ASSERT_TRUE(fx->activeSelf());
    // The call changes the flag and writes a log line; the jet and the tank wait for the physics
    // step. That step finds the button released and drains nothing, so the level stays at 3190.
    jet->WaterButton(false);
    EXPECT_TRUE(fx->activeSelf()) << "nothing changes before the physics step";
    PhysicsStep();
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(control->waterbarcurrent, 3190.0f);
    EXPECT_EQ(log().Count("water = True"), 1);
    EXPECT_EQ(log().Count("water = False"), 1);
}

TEST_F(WaterJetTest, AtTheWheelTheJetKeepsItsState) {
    control->waterbarcurrent = 3200.0f;
    jet->WaterButton(true);
    PhysicsStep();
    // From here the physics steps leave the nozzle alone. Five of them would otherwise have
    // drained 50 and turned the nozzle with the pushed knob.
    control->by_auto_btn->SetActive(true);
    PushKnob({50.0f, 100.0f});
    const Quaternion pose = nozzle().rotation();
    PhysicsStep(5);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(jet->water);
    EXPECT_EQ(control->waterbarcurrent, 3190.0f);
    EXPECT_EQ(nozzle().rotation(), pose);
    EXPECT_EQ(jet->joy, (fc::Vector2{0.0f, 0.0f}));
}

TEST_F(WaterJetTest, DraggingTheOnScreenJoystickPitchesTheNozzleUp) {
    // The world is built afresh because the knob from SetUp is a bare object that a finger cannot
    // drag. The old pointers must be replaced before they are used again.
    RestartWorld();
    control = MakeControl();
    control->by_auto_btn = Make("by_auto_btn");
    control->by_auto_btn->SetActive(false);
    fc::GameObject* stick = Make("knob");
    stick->AddComponent<fc::VirtualJoystick>();
    jet = MakeWith<Move_player>("nozzle");
    jet->control = control;
    jet->joy1 = &fc::RectTransform::Of(*stick);
    nozzle().setEulerAngles({25.0f, 0.0f, 0.0f});
    PhysicsStep();
    const fc::Vector2 rest{stick->transform().position().x, stick->transform().position().y};
    EXPECT_EQ(jet->joystart, rest);

    // The touch has to begin on the knob for the joystick to take hold of it. The same finger
    // number then carries the drag.
    fc::Input::SetTouches({fc::Touch{1, rest, {}, fc::TouchPhase::Began, 1}});
    PhysicsStep();
    fc::Input::SetTouches({fc::Touch{1, rest + fc::Vector2{0.0f, 60.0f}, {}, fc::TouchPhase::Moved, 1}});
    // Moving 60 pixels up gives 60 / 100 = 0.6. The second step leaves a frame for the nozzle to
    // read the knob after it has moved.
    PhysicsStep(2);
    EXPECT_NEAR(jet->joy.y, 0.6f, 1e-4f);
    EXPECT_EQ(jet->joy.x, 0.0f);
    EXPECT_GT(nozzle().eulerAngles().x, 25.0f);

    fc::Input::SetTouches({fc::Touch{1, rest, {}, fc::TouchPhase::Ended, 1}});
    PhysicsStep(2);
    EXPECT_EQ(jet->joy, (fc::Vector2{0.0f, 0.0f})) << "the knob is back at rest";
}

// Resizing the window (or F11) lays the HUD out again; the knob moves with it
// but is still at rest, so the nozzle must not turn by itself.
TEST_F(WaterJetTest, TheKnobsRestFollowsTheLayoutWhenTheWindowIsResized) {
    RestartWorld();
    fc::Screen::SetResolution(1280, 720, false);
    control = MakeControl();
    control->by_auto_btn = Make("by_auto_btn");
    control->by_auto_btn->SetActive(false);
    fc::GameObject* hud = Make("joy1");
    hud->AddComponent<fc::Canvas>();
    auto* scaler = hud->AddComponent<fc::CanvasScaler>();
    scaler->uiScaleMode = fc::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    fc::GameObject* stick = Make("knob");
    stick->transform().SetParent(&hud->transform(), false);
    fc::RectTransform& rt = fc::RectTransform::Of(*stick);
    // Anchored to the bottom right corner, the knob stands 84 pixels from the right edge at
    // 1280x720 and 84 × 1.5 = 126 at 1920x1080. Its position in pixels thus changes without a
    // touch.
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 0};
    rt.anchoredPosition = {-84, 84};
    rt.sizeDelta = {128, 128};
    stick->AddComponent<fc::VirtualJoystick>();
    view = Make("view");
    // The view has the nozzle's own pose, so easing at rest changes nothing and a turn could come
    // only from misreading the knob.
    view->transform().setEulerAngles({25.0f, 0.0f, 0.0f});
    jet = MakeWith<Move_player>("nozzle");
    jet->control = control;
    jet->joy1 = &rt;
    jet->view = view;
    nozzle().setEulerAngles({25.0f, 0.0f, 0.0f});
    PhysicsStep(2);
    const fc::Quaternion pose = nozzle().rotation();

    // The sizes change the scale, the shape of the screen or both. Measured from the old rest, the
    // knob would seem to be pushed by hundreds of pixels.
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{2560, 1080}}) {
        fc::Screen::SetResolution(w, h, false);
        PhysicsStep(3);
        EXPECT_EQ(jet->joy, (fc::Vector2{0.0f, 0.0f})) << w << "x" << h;
        EXPECT_LT(fc::Quaternion::Angle(nozzle().rotation(), pose), 0.01f) << w << "x" << h;
    }
    fc::Screen::Reset();
}

// ---------------------------------------------------------------- joystick graphic

class JoyTest : public FiretruckFixture {};

TEST_F(JoyTest, GraphicSitsInTheBottomRightCornerInScreenPixels) {
    struct Case {
        int width, height;
        float canvasScale;  // 0: no canvas above the graphic
        fc::Rect base, knob;
    };
    // The base is a fifth of the width and keeps 20 pixels from the edges: 1280 / 5 = 256 and 1280
    // - 20 - 256 = 1004. The knob is half as big and centred on it, at 1004 + 64 = 1068. For
    // 2520x1080 the width counted is 1080 × 16 / 9 = 1920, which gives 384. The canvas scale must
    // not change the result in pixels, as the first two cases show.
    const std::vector<Case> cases = {
        {1280, 720, 0.0f, {1004, 20, 256, 256}, {1068, 84, 128, 128}},
        {1280, 720, 2.0f, {1004, 20, 256, 256}, {1068, 84, 128, 128}},
        {1920, 1080, 1.5f, {1516, 20, 384, 384}, {1612, 116, 192, 192}},
        // 21:9: as big as on a 16:9 screen of that height, not a fifth of the whole width
        {2520, 1080, 1.5f, {2116, 20, 384, 384}, {2212, 116, 192, 192}},
        // 4:3: a fifth of the width
        {1024, 768, 0.8f, {799.2f, 20, 204.8f, 204.8f}, {850.4f, 71.2f, 102.4f, 102.4f}},
    };
    for (const Case& c : cases) {
        RestartWorld();
        fc::Screen::SetResolution(c.width, c.height, false);
        world().BeginBuild();
        fc::GameObject* root = Make("Joystick");
        if (c.canvasScale > 0.0f) root->AddComponent<fc::Canvas>()->setScaleFactor(c.canvasScale);
        fc::GameObject* base = Make("base");
        fc::GameObject* knob = Make("knob");
        base->transform().SetParent(&root->transform());
        knob->transform().SetParent(&root->transform());
        base->AddComponent<fc::Image>();
        knob->AddComponent<fc::Image>();
        auto* joy = MakeWith<Joy>("joy");
        joy->pointer = base;
        joy->pointer2 = knob;
        // The layout is done once the build ends, so the rectangles are read without a Step.
        world().EndBuild();

        EXPECT_FLOAT_EQ(joy->k, c.base.width);
        const fc::Rect b = fc::RectTransform::Of(*base).screenRect();
        const fc::Rect k = fc::RectTransform::Of(*knob).screenRect();
        for (const auto& [got, want, what] : {std::tuple{b, c.base, "base"}, std::tuple{k, c.knob, "knob"}}) {
            EXPECT_NEAR(got.x, want.x, 1e-3f) << what << " at width " << c.width << " scale " << c.canvasScale;
            EXPECT_NEAR(got.y, want.y, 1e-3f) << what << " at width " << c.width << " scale " << c.canvasScale;
            // Checking the far edges as well as the near ones covers the size of the graphic.
            EXPECT_NEAR(got.xMax(), want.xMax(), 1e-3f) << what << " at width " << c.width;
            EXPECT_NEAR(got.yMax(), want.yMax(), 1e-3f) << what << " at width " << c.width;
        }
        // The knob's Transform stands at its centre in pixels, where the on-screen joystick reads it.
        EXPECT_NEAR(knob->transform().position().x, c.knob.center().x, 1e-3f);
        EXPECT_NEAR(knob->transform().position().y, c.knob.center().y, 1e-3f);
    }
}

TEST_F(JoyTest, SetJoyMessageMirrorsXBelowTheCentre) {
    auto* joy = MakeWith<Joy>("joy");
    struct Case {
        fc::Vector2 sent;
        float x, y;
    };
    // A negative y flips the sign of x, while y itself passes through unchanged. At y = 0 nothing
    // flips, so -0.25 stays -0.25.
    for (const Case& c : std::vector<Case>{{{0.5f, 0.3f}, 0.5f, 0.3f},
                                           {{0.5f, -0.3f}, -0.5f, -0.3f},
                                           {{-0.25f, -1.0f}, 0.25f, -1.0f},
                                           {{-0.25f, 0.0f}, -0.25f, 0.0f}}) {
        // The message is sent by name, and the result is true when a component has received it.
        EXPECT_TRUE(joy->gameObject().SendMessage("SetJoy", c.sent));
        EXPECT_EQ(joy->x, c.x) << c.sent.x << ", " << c.sent.y;
        EXPECT_EQ(joy->y, c.y) << c.sent.x << ", " << c.sent.y;
    }
}

}  // namespace
}  // namespace firecity::test
