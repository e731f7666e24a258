/*
 * Checks the on-screen controls in three groups. The picker casts a ray from a camera through the
 * mouse or touch point and writes what it hit to the static fields of UI. The button animation
 * reads that record: a button dips when UI::button holds its own name and comes back once the pick
 * is cleared. The resizer stands apart and spreads buttons sideways to suit the shape of the
 * screen. Because the record is static, the tests set or clear it themselves before relying on it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "game/firetruck/button.h"
#include "game/firetruck/resizer.h"
#include "game/flow/ui.h"
#include "tests/game/firetruck/quiet_control.h"

namespace firecity::test {
namespace {

using fc::Vector3;

// The record after one pick.
struct Pick {
    // An empty optional means that nothing is picked, which differs from a name left over from
    // earlier.
    std::optional<std::string> button;
    int butt;
    int Click;
};

void ExpectPick(const Pick& want, const char* what) {
    EXPECT_EQ(UI::button, want.button) << what;
    EXPECT_EQ(UI::butt, want.butt) << what;
    EXPECT_EQ(UI::Click, want.Click) << what;
}

// A GUI camera at the origin looking along +z, with a button "next" in front of it.
class PickerTest : public FiretruckFixture {
protected:
    void SetUp() override {
        FiretruckFixture::SetUp();
        cam = MakeWith<fc::Camera>("GUICam");
        button = Make("next");
        button->transform().setPosition(kButtonAt);
        button->AddComponent<fc::BoxCollider>()->setSize({2.0f, 2.0f, 1.0f});
        // The pointer position is derived from the camera, so the tests hold whatever the size of
        // the screen.
        const Vector3 s = cam->WorldToScreenPoint(kButtonAt);
        onButton = {s.x, s.y};
        // The ray meets the button's front face, half a unit before its centre.
        const fc::Ray ray = cam->ScreenPointToRay(s);
        // Dividing the depth still to go by the ray's z direction gives the distance along the ray
        // at which z is 9.5.
        hitPoint = ray.GetPoint((kButtonAt.z - 0.5f - ray.origin.z) / ray.direction.z);
    }

    static constexpr Vector3 kButtonAt{1.0f, 2.0f, 10.0f};
    const fc::Vector2 offButton{5.0f, 5.0f};
    fc::Camera* cam = nullptr;
    fc::GameObject* button = nullptr;
    fc::Vector2 onButton;
    Vector3 hitPoint;
};

TEST_F(PickerTest, MouseTapGivesOneClickThenClears) {
    fc::Input::SetMousePosition(onButton);
    fc::Input::SetMouseButton(0, true);
    UI::ButtonPick(cam, 0);
    ExpectPick({"next", 0, 1}, "pressed");
    EXPECT_NEAR(UI::x, hitPoint.x, 1e-3f);
    EXPECT_NEAR(UI::y, hitPoint.y, 1e-3f);
    // x and y hold the point where the ray hit, while x1 and y1 hold the position of the button
    // itself.
    EXPECT_EQ(UI::x1, 1.0f);
    EXPECT_EQ(UI::y1, 2.0f);
    UI::ButtonPick(cam, 0);
    ExpectPick({"next", 0, 1}, "held");

    fc::Input::SetMouseButton(0, false);
    // The first pick after the release reports the click with the name still set, and the next one
    // clears it. A reader therefore has one pick in which to act on the click.
    const std::vector<Pick> after = {{"next", 1, 0}, {std::nullopt, 0, 0}, {std::nullopt, 0, 0}};
    for (const Pick& want : after) {
        UI::ButtonPick(cam, 0);
        ExpectPick(want, "after release");
    }
}

TEST_F(PickerTest, MousePressOnNothingPicksNothing) {
    fc::Input::SetMousePosition(offButton);
    fc::Input::SetMouseButton(0, true);
    UI::ButtonPick(cam, 0);
    ExpectPick({std::nullopt, 0, 0}, "pressed beside the button");
    // Dragging onto the button while held picks it.
    fc::Input::SetMousePosition(onButton);
    UI::ButtonPick(cam, 0);
    ExpectPick({"next", 0, 1}, "dragged on");
}

TEST_F(PickerTest, LateMousePickOnlyTracksThePoint) {
    fc::Input::SetMouseButton(0, true);
    fc::Input::SetMousePosition(onButton);
    // With 1 as the second argument the picker follows the pointer but leaves the name, butt and
    // Click alone, even with the mouse down. Off the button, the point goes back to 0.
    UI::ButtonPick(cam, 1);
    EXPECT_NEAR(UI::x, hitPoint.x, 1e-3f);
    EXPECT_NEAR(UI::y, hitPoint.y, 1e-3f);
    ExpectPick({std::nullopt, 0, 0}, "tracking does not press");
    fc::Input::SetMousePosition(offButton);
    UI::ButtonPick(cam, 1);
    EXPECT_EQ(UI::x, 0.0f);
    EXPECT_EQ(UI::y, 0.0f);
}

TEST_F(PickerTest, TouchPickClicksWithoutNamingTheButton) {
    UI::TouchPad = true;
    const auto touch = [](fc::Vector2 at, fc::TouchPhase phase) {
        fc::Input::SetTouches({fc::Touch{0, at, {}, phase, 1}});
    };
    // A touch never writes the name. The planted one therefore survives the press and the release,
    // and goes away when a second pick sees the ended touch.
    UI::button = "stale";
    touch(onButton, fc::TouchPhase::Began);
    UI::ButtonPick(cam, 1);
    ExpectPick({"stale", 0, 0}, "the late pick does nothing with touches");
    UI::ButtonPick(cam, 0);
    ExpectPick({"stale", 0, 1}, "touch on the button");
    touch(onButton, fc::TouchPhase::Ended);
    UI::ButtonPick(cam, 0);
    ExpectPick({"stale", 1, 0}, "released: the click");
    UI::ButtonPick(cam, 0);
    ExpectPick({std::nullopt, 0, 0}, "the next end clears");
    touch(offButton, fc::TouchPhase::Began);
    UI::ButtonPick(cam, 0);
    ExpectPick({std::nullopt, 0, 0}, "touch beside the button");
}

TEST_F(PickerTest, ResetClearsTheRecord) {
    UI::button = "next";
    UI::butt = 1;
    UI::Click = 1;
    UI::x = UI::y = UI::x1 = UI::y1 = 3.0f;
    UI::TouchPad = true;
    fc::Statics::ResetAll();
    ExpectPick({std::nullopt, 0, 0}, "after reset");
    // The four fields were set to 3, so one that kept its value would show in the sum.
    EXPECT_EQ(UI::x + UI::y + UI::x1 + UI::y1, 0.0f);
    EXPECT_FALSE(UI::TouchPad);
}

// ---------------------------------------------------------------- button press animation

class ButtonTest : public FiretruckFixture {
protected:
    // Steps frames until the button is idle again (or the limit), tracking the scale's range.
    struct Trace {
        float lowest = 1e9f;
        int frames = 0;
    };
    // State 0 means idle. The frame that reaches it is not counted, and a button that never gets
    // there returns the limit, which the caller's bound on frames then rejects.
    Trace RunUntilIdle(const Button& b, int limit = 200) {
        Trace trace;
        for (; trace.frames < limit; ++trace.frames) {
            Step();
            trace.lowest = std::min(trace.lowest, b.transform().localScale().x);
            if (b.e == 0) break;
        }
        return trace;
    }
};

TEST_F(ButtonTest, PressDipsToEightyFivePercentHoldsAndComesBack) {
    // The dip is a share of the resting size, not a fixed scale: 2 goes to 1.7, 1 to 0.85 and 0.5
    // to 0.425.
    for (const float rest : {2.0f, 1.0f, 0.5f}) {
        RestartWorld();
        UI::ClearPick();
        auto* b = MakeWith<Button>("next");
        b->transform().setLocalScale(Vector3::one() * rest);
        // The button takes its resting size from its scale in this frame, so the scale has to be
        // set before it.
        Step();
        ASSERT_EQ(b->replace, Vector3::one() * rest);

        UI::button = "next";
        // Thirty frames are enough to reach the bottom. State 1 means it waits there for as long
        // as its name stays picked.
        Step(30);
        EXPECT_EQ(b->e, 1) << "rest " << rest;
        EXPECT_NEAR(b->transform().localScale().x, rest * 0.85f, 1e-5f) << "held at the bottom, rest " << rest;
        EXPECT_NEAR(b->transform().localScale().z, rest * 0.85f, 1e-5f);

        UI::ClearPick();
        const Trace up = RunUntilIdle(*b);
        EXPECT_EQ(b->e, 0) << "rest " << rest;
        EXPECT_LT(up.frames, 30) << "rest " << rest;
        EXPECT_GE(up.lowest, rest * 0.85f - 1e-5f) << "rest " << rest;
        // The scale must be exactly the resting one, or small errors would add up over many
        // presses.
        EXPECT_EQ(b->transform().localScale(), Vector3::one() * rest) << "back at rest, rest " << rest;
        EXPECT_EQ(b->angle, rest);
    }
}

TEST_F(ButtonTest, TapStillShowsTheWholeDip) {
    auto* b = MakeWith<Button>("next");
    Step();
    UI::button = "next";
    Step();
    UI::ClearPick();
    // State 2 is the dip under way. Clearing the pick after one frame does not cut it short, so
    // the scale still gets down to 0.85.
    EXPECT_EQ(b->e, 2);
    const Trace dip = RunUntilIdle(*b);
    EXPECT_NEAR(dip.lowest, 0.85f, 1e-5f);
    EXPECT_EQ(b->transform().localScale(), Vector3::one());
}

TEST_F(ButtonTest, OtherNamesLeaveItAlone) {
    auto* b = MakeWith<Button>("next");
    Step();
    UI::button = "back";
    Step(10);
    EXPECT_EQ(b->e, 0);
    EXPECT_EQ(b->transform().localScale(), Vector3::one());
}

// ---------------------------------------------------------------- resizer

class ResizerTest : public FiretruckFixture {
protected:
    // The buttons are added while the build is open because the layout has run by the time
    // EndBuild returns; callers read the positions without a Step.
    Resizer* MakeResizer(const std::vector<fc::GameObject*>& buttons) {
        world().BeginBuild();
        auto* r = MakeWith<Resizer>("Resizer");
        for (fc::GameObject* b : buttons) r->btn.emplace_back(b);
        world().EndBuild();
        return r;
    }
};

TEST_F(ResizerTest, ScalesXByTheScreensWidthOverFourThirds) {
    struct Case {
        int width, height;
        float x;
    };
    // The factor is the screen's width over height, divided by 4/3. At 1920x1080 that is 1.778 /
    // 1.333 = 1.333, so x = 3 becomes 4; a square screen gives 0.75 and 2.25.
    for (const Case& c :
         std::vector<Case>{{1920, 1080, 4.0f}, {1280, 720, 4.0f}, {1024, 768, 3.0f}, {1200, 1200, 2.25f}}) {
        RestartWorld();
        fc::Screen::SetResolution(c.width, c.height, false);
        fc::GameObject* b = Make("play");
        b->transform().setPosition({3.0f, 1.5f, -2.0f});
        Resizer* r = MakeResizer({b});
        EXPECT_NEAR(b->transform().position().x, c.x, 1e-5f) << c.width << "x" << c.height;
        EXPECT_EQ(b->transform().position().y, 1.5f);
        EXPECT_EQ(b->transform().position().z, -2.0f);
        EXPECT_NEAR(r->k, 4.0f / 3.0f, 1e-6f);
    }
}

TEST_F(ResizerTest, KeyURedoesTheLayoutFromTheOriginalPlaces) {
    fc::Screen::SetResolution(1920, 1080, false);
    fc::GameObject* b = Make("play");
    b->transform().setPosition({3.0f, 0.0f, 0.0f});
    MakeResizer({b, nullptr});  // a missing button is skipped
    ASSERT_NEAR(b->transform().position().x, 4.0f, 1e-5f);
    fc::Screen::SetResolution(1024, 768, false);
    Step();
    EXPECT_NEAR(b->transform().position().x, 4.0f, 1e-5f) << "nothing without the key";
    fc::Input::SetKey(fc::KeyCode::U, true);
    Step();
    // Working from the original place gives 3 × 1 = 3. Scaling the current place would have left
    // it at 4.
    EXPECT_NEAR(b->transform().position().x, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace firecity::test
