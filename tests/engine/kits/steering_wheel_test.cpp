/*
 * Checks a steering wheel control by feeding it pointer events and reading back its angle and
 * input. The tests build one round wheel on a canvas, then press and drag at points given by
 * bearing, either by calling the wheel's pointer handlers directly or by setting touches and
 * stepping the world. Bearings grow counter-clockwise while the wheel's angle grows clockwise, so
 * a drag from 90 to 45 adds 45 to the angle. A press has to come before its drags, and a release
 * before the wheel returns to centre.
 */
#include "engine/kits/steering_wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

constexpr float kRadius = 100.0f;
const Vector2 kCentre{300.0f, 200.0f};

// A point on the wheel's rim at a screen bearing (degrees, counter-clockwise from the right).
Vector2 Rim(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    // At 0.8 of the radius the point lies 80 px from the centre, inside the wheel's rectangle:
    // Rim(0) is (380, 200).
    return kCentre + Vector2{std::cos(r), std::sin(r)} * (kRadius * 0.8f);
}

class SteeringWheelTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* root = Make("hud");
        root->AddComponent<Canvas>();
        GameObject* go = Make("wheel");
        go->transform().SetParent(&root->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors on the same parent corner, anchoredPosition is an offset from that
        // corner and sizeDelta is the full size, 200 by 200.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = kCentre;
        rt->sizeDelta = {2 * kRadius, 2 * kRadius};
        go->AddComponent<Image>();
        wheel = go->AddComponent<SteeringWheel>();
        Step();
    }

    PointerEventData At(Vector2 p, int pointer = 0) {
        PointerEventData d;
        d.pointerId = pointer;
        d.position = p;
        return d;
    }

    // Presses at the first bearing and drags through the rest.
    void Turn(const std::vector<float>& bearings, int pointer = 0) {
        PointerEventData d = At(Rim(bearings.front()), pointer);
        wheel->OnPointerDown(d);
        for (size_t i = 1; i < bearings.size(); ++i) {
            d.position = Rim(bearings[i]);
            wheel->OnDrag(d);
        }
    }

    SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, FollowsTheFingerAroundTheCentre) {
    struct Case {
        const char* name;
        std::vector<float> bearings;
        float angle;
    };
    // Each step counts by its shortest way round: 200 to 170 to 150 gives 30 + 20 = 50, although
    // it crosses the left side, where a bearing wraps from 180 to -180. The wound cases sweep 450
    // and 360 degrees and must stop at 200 either way.
    const std::vector<Case> cases = {
        {"quarter clockwise", {90, 45, 0}, 90},
        {"quarter anticlockwise", {90, 135, 180}, -90},
        {"across the left, clockwise", {200, 170, 150}, 50},
        {"wound past the limit", {90, 0, -90, -180, -270, -360}, 200},
        {"wound the other way", {0, 90, 180, 270, 360}, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one wheel and a press turns it on from its present angle, so each starts
        // from zero.
        wheel->angle = 0;
        Turn(c.bearings);
        EXPECT_NEAR(wheel->angle, c.angle, 1e-2f);
        EXPECT_NEAR(wheel->input(), c.angle / wheel->maxAngle, 1e-4f);
        // The picture turns with it, clockwise on screen for a positive angle.
        EXPECT_NEAR(Mathf::DeltaAngle(wheel->transform().localEulerAngles().z, -c.angle), 0.0f, 1e-2f);
        PointerEventData up = At(Rim(c.bearings.back()));
        wheel->OnPointerUp(up);
    }
}

TEST_F(SteeringWheelTest, ReturnsToCentreOnlyWhenReleased) {
    Turn({90, 0});
    Step(30);
    EXPECT_NEAR(wheel->angle, 90.0f, 1e-3f) << "held";
    PointerEventData up = At(Rim(0));
    wheel->OnPointerUp(up);
    float last = wheel->angle;
    // Allows 120 frames to reach exactly zero; the angle may neither grow again nor change sign on
    // the way.
    for (int i = 0; i < 120 && wheel->angle != 0.0f; ++i) {
        Step();
        EXPECT_LE(wheel->angle, last);
        EXPECT_GE(wheel->angle, 0.0f) << "no overshoot";
        last = wheel->angle;
    }
    EXPECT_EQ(wheel->angle, 0.0f);
    EXPECT_EQ(wheel->input(), 0.0f);
}

// At a desk the arrow keys turn the wheel while no finger holds it; a finger takes over.
TEST_F(SteeringWheelTest, UnheldItFollowsItsAxis) {
    wheel->followAxis = "Horizontal";
    Input::SetAxis("Horizontal", 1.0f, "keys");
    Step(60);
    EXPECT_NEAR(wheel->input(), 1.0f, 1e-3f);
    Input::SetAxis("Horizontal", -0.5f, "keys");
    Step(60);
    EXPECT_NEAR(wheel->input(), -0.5f, 1e-3f);
    Turn({90, 45});
    Step(5);
    // The axis still reads -0.5 during these frames, so this also shows that a held wheel ignores
    // it.
    EXPECT_NEAR(wheel->angle, -0.5f * wheel->maxAngle + 45.0f, 1e-2f) << "the finger turns it from where it was";
    Input::SetAxis("Horizontal", 0.0f, "keys");
}

TEST_F(SteeringWheelTest, OnlyTheHoldingPointerTurnsIt) {
    Turn({90, 45}, 1);
    PointerEventData other = At(Rim(90), 2);
    wheel->OnPointerDown(other);
    other.position = Rim(180);
    wheel->OnDrag(other);
    EXPECT_NEAR(wheel->angle, 45.0f, 1e-2f);
    wheel->OnPointerUp(other);
    EXPECT_TRUE(wheel->held());
}

TEST_F(SteeringWheelTest, DragThroughTheCentreDoesNotJump) {
    Turn({90});
    // Less than a pixel from the centre the bearing means little: taken literally, going from 90
    // to -45 would turn the wheel by 135 degrees.
    PointerEventData d = At(kCentre + Vector2{0.5f, -0.5f});
    wheel->OnDrag(d);
    EXPECT_EQ(wheel->angle, 0.0f);
}

TEST_F(SteeringWheelTest, DisablingCentresIt) {
    Turn({90, 0});
    wheel->setEnabled(false);
    EXPECT_EQ(wheel->angle, 0.0f);
    EXPECT_FALSE(wheel->held());
}

TEST_F(SteeringWheelTest, TurnedByATouchThroughTheEventSystem) {
    Input::SetTouches({Touch{4, Rim(90), {}, TouchPhase::Began, 1}});
    Step();
    ASSERT_TRUE(wheel->held());
    Input::SetTouches({Touch{4, Rim(45), {}, TouchPhase::Moved, 1}});
    Step();
    Input::SetTouches({Touch{4, Rim(0), {}, TouchPhase::Moved, 1}});
    Step();
    EXPECT_NEAR(wheel->angle, 90.0f, 1e-2f);
    Input::SetTouches({Touch{4, Rim(0), {}, TouchPhase::Ended, 1}});
    Step();
    EXPECT_FALSE(wheel->held());
    // The step that delivers the lift also begins the return to centre.
    EXPECT_LT(wheel->angle, 90.0f);
}

}  // namespace
}  // namespace fc
