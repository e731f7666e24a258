/*
 * Feeds MouseLook made-up touches and axis values frame by frame and reads the turn from two
 * objects: yaw, which it turns sideways, and its child pitch, which it tilts. The screen is fixed
 * at 1000 by 500 so that a drag is a known share of it. A finger is followed by its id from the
 * frame it goes down until it leaves the touch list.
 */
#include "game/combat/mouse_look.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {
namespace {

using fc::Touch;
using fc::TouchPhase;

class MouseLookTest : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        fc::Screen::SetResolution(1000, 500, false);
        yaw = Make("yaw");
        pitch = Make("pitch");
        pitch->transform().SetParent(&yaw->transform(), false);
        look = MakeWith<MouseLook>("look");
        look->trX = &yaw->transform();
        look->trY = &pitch->transform();
        look->SetOn(true);
        Step();
    }
    // Each call gives the whole touch list for one frame, so a finger left out of it has been
    // lifted.
    void Touches(std::vector<Touch> t) {
        fc::Input::SetTouches(std::move(t));
        Step();
    }
    static Touch T(int id, fc::Vector2 p, TouchPhase phase) {
        Touch t;
        t.fingerId = id;
        t.position = p;
        t.phase = phase;
        return t;
    }
    // DeltaAngle brings the Euler angle into the range around zero, so 352.5 reads as -7.5.
    float Yaw() const { return fc::Mathf::DeltaAngle(0, yaw->transform().eulerAngles().y); }
    float Pitch() const { return fc::Mathf::DeltaAngle(0, pitch->transform().localEulerAngles().x); }

    fc::GameObject* yaw = nullptr;
    fc::GameObject* pitch = nullptr;
    MouseLook* look = nullptr;
};

TEST_F(MouseLookTest, HalfAScreenDraggedTurnsHalfTheSensitivityFromWhereTheDragBegan) {
    Touches({T(3, {100, 100}, TouchPhase::Began)});
    EXPECT_EQ(Yaw(), 0.0f);  // nothing turns on the touch-down frame
    // 500 of 1000 pixels is half the width, and half of a sensitivity of 15 is 7.5 degrees. The
    // vertical drag below covers 250 of 500 pixels and gives the same amount.
    Touches({T(3, {600, 100}, TouchPhase::Moved)});
    EXPECT_NEAR(Yaw(), 7.5f, 1e-3f);
    Touches({T(3, {600, 350}, TouchPhase::Moved)});
    EXPECT_NEAR(Pitch(), -7.5f, 1e-3f);  // dragging up looks up
    // Back where the drag began the offset is zero, so both angles return to their start.
    Touches({T(3, {100, 100}, TouchPhase::Moved)});
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    EXPECT_NEAR(Pitch(), 0.0f, 1e-3f);
}

TEST_F(MouseLookTest, SecondFingerDoesNotTakeOverUntilTheFirstLifts) {
    Touches({T(1, {100, 100}, TouchPhase::Began)});
    Touches({T(1, {100, 100}, TouchPhase::Stationary), T(2, {500, 100}, TouchPhase::Began)});
    Touches({T(1, {100, 100}, TouchPhase::Stationary), T(2, {900, 100}, TouchPhase::Moved)});
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    // Finger 2 is still down, but it began while finger 1 was being followed, so it is not picked
    // up now. Only a new touch, finger 4 below, starts a drag.
    Touches({T(2, {900, 100}, TouchPhase::Stationary)});  // finger 1 gone
    EXPECT_FALSE(look->onMouse);
    Touches({T(4, {200, 100}, TouchPhase::Began)});
    EXPECT_EQ(look->fingerID, 4);
}

TEST_F(MouseLookTest, TapTracksOneFrameTurningNothingAndSwitchingOffStopsAtOnce) {
    Touches({T(1, {100, 100}, TouchPhase::Began)});
    EXPECT_TRUE(look->onMouse);
    Touches({});
    EXPECT_FALSE(look->onMouse);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);

    Touches({T(1, {100, 100}, TouchPhase::Began)});
    Touches({T(1, {300, 100}, TouchPhase::Moved)});
    const float turned = Yaw();
    look->SetOn(false);
    Touches({T(1, {900, 100}, TouchPhase::Moved)});
    EXPECT_FLOAT_EQ(Yaw(), turned);
    EXPECT_FALSE(look->onMouse);
}

TEST_F(MouseLookTest, LookAxesTurnAndKeepThePitchWithinItsLimits) {
    fc::Input::SetAxis(MouseLook::kLookX, 1.0f, "test");
    Step(10);
    EXPECT_NEAR(Yaw(), 30.0f, 1e-2f);
    fc::Input::SetAxis(MouseLook::kLookX, 0.0f, "test");
    fc::Input::SetAxis(MouseLook::kLookY, 1.0f, "test");
    // Ten frames at full axis turned the yaw by 30 degrees, 3 a frame. At a like rate a hundred
    // frames would go far beyond 60, so -60 here is the limit.
    Step(100);
    EXPECT_NEAR(Pitch(), -60.0f, 1e-2f);
}

}  // namespace
}  // namespace firecity::test
