#include "engine/kits/virtual_joystick.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

class JoyReceiver : public Component {
public:
    std::vector<Vector2> got;
    bool OnMessage(std::string_view message, const MessageArg& arg) override {
        if (message != "SetJoy") return false;
        if (const auto* v = std::get_if<Vector2>(&arg)) got.push_back(*v);
        return true;
    }
};

constexpr float kEps = 1e-3f;
const Vector2 kRest{200.0f, 150.0f};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

Vector2 Xy(const Transform& t) {
    return {t.position().x, t.position().y};
}

void Touching(int finger, Vector2 at, TouchPhase phase) {
    Input::SetTouches({Touch{finger, at, {}, phase, 1}});
}

class VirtualJoystickTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        receiver = MakeWith<JoyReceiver>("Joy");
        GameObject* knob = Make("knob");
        knob->transform().setPosition({kRest.x, kRest.y, 0.0f});
        joy = knob->AddComponent<VirtualJoystick>();
        joy->target = &receiver->gameObject();
        Step();
    }

    // Presses at rest and drags by offset, one frame each.
    void Drag(Vector2 offset, int finger = 3) {
        Touching(finger, kRest, TouchPhase::Began);
        Step();
        Touching(finger, kRest + offset, TouchPhase::Moved);
        Step();
    }

    JoyReceiver* receiver = nullptr;
    VirtualJoystick* joy = nullptr;
};

TEST_F(VirtualJoystickTest, DragGivesDeadZonedValueClampedKnobAndAxes) {
    struct Case {
        const char* name;
        Vector2 drag;
        Vector2 knobOffset;  // pixels
        Vector2 value;
    };
    // Range 100 px, dead zone 0.1: past it the value is rescaled to reach 1 at the edge.
    const std::vector<Case> cases = {
        {"half right", {50, 0}, {50, 0}, {0.4f / 0.9f, 0}},
        {"inside the dead zone", {6, -5}, {6, -5}, {0, 0}},
        {"past the range", {300, 400}, {60, 80}, {0.6f, 0.8f}},
        {"half down left", {-30, -40}, {-30, -40}, {-0.6f * 0.4f / 0.9f, -0.8f * 0.4f / 0.9f}},
        {"full up", {0, 100}, {0, 100}, {0, 1}},
    };
    int finger = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(c.drag, finger);
        EXPECT_TRUE(joy->dragging());
        ExpectNear(Xy(joy->transform()), kRest + c.knobOffset, "knob");
        ExpectNear(joy->value(), c.value, "value");
        ASSERT_FALSE(receiver->got.empty());
        ExpectNear(receiver->got.back(), c.value, "SetJoy");
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.value.x, kEps);
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.value.y, kEps);
        Touching(finger, kRest + c.drag, TouchPhase::Ended);
        Step();
        Input::SetTouches({});
        ++finger;
    }
}

TEST_F(VirtualJoystickTest, ReleaseReturnsToCentreAndSendsZero) {
    Drag({40, 30});
    ASSERT_GT(joy->value().magnitude(), 0.0f);
    Touching(3, kRest + Vector2{40, 30}, TouchPhase::Ended);
    Step();
    EXPECT_FALSE(joy->dragging());
    ExpectNear(Xy(joy->transform()), kRest, "knob");
    ExpectNear(receiver->got.back(), {0, 0}, "SetJoy");
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);

    // A finger that vanishes from the list without an Ended phase lets go too.
    Drag({40, 30}, 4);
    Input::SetTouches({});
    Step();
    EXPECT_FALSE(joy->dragging());
    ExpectNear(Xy(joy->transform()), kRest, "knob");
}

// At a desk: arrow keys (or a pad's stick) push an idle knob; its own output on
// the same axes does not feed back, and a finger takes over from the keys.
TEST_F(VirtualJoystickTest, FollowingTheAxesTheKeysPushAnIdleKnob) {
    joy->followAxes = true;
    Input::MapAxisKeys("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow);
    Input::SetKey(KeyCode::RightArrow, true);
    Step();
    ExpectNear(Xy(joy->transform()), kRest + Vector2{100, 0}, "knob at the right edge");
    ExpectNear(joy->value(), {1, 0}, "value");
    ExpectNear(receiver->got.back(), {1, 0}, "SetJoy");

    Input::SetKey(KeyCode::RightArrow, false);
    Input::SetAxis("Vertical", -0.5f, "pad");
    Step(3);  // its own last value on the axes must not hold the knob out
    ExpectNear(Xy(joy->transform()), kRest + Vector2{0, -50}, "knob pushed half down");
    Input::SetAxis("Vertical", 0.0f, "pad");
    Step();
    ExpectNear(Xy(joy->transform()), kRest, "back at rest");

    Input::SetKey(KeyCode::RightArrow, true);
    Drag({0, 40});
    ExpectNear(Xy(joy->transform()), kRest + Vector2{0, 40}, "the finger wins");
}

// Drawn hidden on a shown canvas, the knob takes no press, yet the keys still push it; a finger that
// held it before keeps it until it lifts.
TEST_F(VirtualJoystickTest, UntouchableTakesNoPressButFollowsTheKeysAndKeepsAHeldFinger) {
    joy->followAxes = true;
    joy->touchable = false;
    Drag({40, 0});
    EXPECT_FALSE(joy->dragging());
    ExpectNear(Xy(joy->transform()), kRest, "knob not taken");
    Input::SetTouches({});
    Input::MapAxisKeys("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow);
    Input::SetKey(KeyCode::RightArrow, true);
    Step();
    ExpectNear(joy->value(), {1, 0}, "pushed by the key");
    Input::SetKey(KeyCode::RightArrow, false);
    Step();

    joy->touchable = true;
    Drag({0, 40});
    joy->touchable = false;
    Touching(3, kRest + Vector2{0, 60}, TouchPhase::Moved);
    Step();
    EXPECT_TRUE(joy->dragging());
    ExpectNear(Xy(joy->transform()), kRest + Vector2{0, 60}, "the finger drags on");
    Input::SetTouches({});
    Step();
    EXPECT_FALSE(joy->dragging());
}

TEST_F(VirtualJoystickTest, SendsEveryFrameEvenAtRest) {
    const size_t before = receiver->got.size();
    Step(3);
    ASSERT_EQ(receiver->got.size(), before + 3);
    ExpectNear(receiver->got.back(), {0, 0}, "SetJoy");
}

TEST_F(VirtualJoystickTest, OnlyPressesInReachTakeTheKnob) {
    // Pressed out of reach, then slid over the knob: not taken.
    Touching(5, kRest + Vector2{150, 0}, TouchPhase::Began);
    Step();
    Touching(5, kRest + Vector2{20, 0}, TouchPhase::Moved);
    Step();
    EXPECT_FALSE(joy->dragging());
    ExpectNear(Xy(joy->transform()), kRest, "knob");

    // A second finger does not steal a knob already held.
    Drag({50, 0}, 6);
    Input::SetTouches({Touch{6, kRest + Vector2{50, 0}, {}, TouchPhase::Stationary, 1},
                       Touch{7, kRest + Vector2{0, -10}, {}, TouchPhase::Began, 1}});
    Step();
    ExpectNear(Xy(joy->transform()), kRest + Vector2{50, 0}, "knob");
}

TEST_F(VirtualJoystickTest, MouseStandsInWithoutTouches) {
    Input::SetMousePosition(kRest + Vector2{5, 5});
    Input::SetMouseButton(0, true);
    Step();
    Input::SetMousePosition(kRest + Vector2{-100, 0});
    Step();
    EXPECT_TRUE(joy->dragging());
    ExpectNear(joy->value(), {-1, 0}, "value");
    Input::SetMouseButton(0, false);
    Step();
    EXPECT_FALSE(joy->dragging());
    ExpectNear(joy->value(), {0, 0}, "value");
}

TEST_F(VirtualJoystickTest, DisablingLetsGoAndClearsTheAxes) {
    Drag({0, 80});
    ASSERT_GT(Input::GetAxis("Vertical"), 0.5f);
    joy->setEnabled(false);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    ExpectNear(receiver->got.back(), {0, 0}, "SetJoy");
    ExpectNear(Xy(joy->transform()), kRest, "knob");
}

TEST_F(VirtualJoystickTest, FeedAxesOffLeavesTheAxesAlone) {
    joy->feedAxes = false;
    Drag({100, 0});
    EXPECT_NEAR(receiver->got.back().x, 1.0f, kEps);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

// On a canvas the knob's layout moves with it, and a hidden canvas takes no presses.
class VirtualJoystickOnCanvas : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* root = Make("joy1");
        canvas = root->AddComponent<Canvas>();
        canvas->setScaleFactor(2.0f);
        GameObject* knob = Make("knob");
        knob->transform().SetParent(&root->transform(), false);
        rect = knob->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = {100, 80};  // canvas units: (200, 160) on screen
        rect->sizeDelta = {40, 40};
        knob->AddComponent<Image>();
        joy = knob->AddComponent<VirtualJoystick>();
        Step();
    }
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    VirtualJoystick* joy = nullptr;
};

TEST_F(VirtualJoystickOnCanvas, KnobLayoutAndTransformFollowInPixels) {
    const Vector2 rest{200, 160};
    ExpectNear(joy->restPosition(), rest, "rest");
    ExpectNear(Xy(joy->transform()), rest, "transform at rest");
    Touching(1, rest, TouchPhase::Began);
    Step();
    Touching(1, rest + Vector2{-60, 0}, TouchPhase::Moved);
    Step();
    ExpectNear(rect->screenPosition(), rest + Vector2{-60, 0}, "layout");
    ExpectNear(Xy(joy->transform()), rest + Vector2{-60, 0}, "transform");
    Touching(1, rest + Vector2{-60, 0}, TouchPhase::Ended);
    Step();
    ExpectNear(rect->anchoredPosition, {100, 80}, "layout back at rest");
}

TEST_F(VirtualJoystickOnCanvas, RestFollowsALayoutChangedLater) {
    rect->anchoredPosition = {400, 200};  // the HUD lays the knob out after it started
    Step();
    const Vector2 rest{800, 400};
    ExpectNear(joy->restPosition(), rest, "rest");
    ExpectNear(Xy(joy->transform()), rest, "transform");
    Touching(1, rest, TouchPhase::Began);
    Step();
    Touching(1, rest + Vector2{0, 50}, TouchPhase::Moved);
    Step();
    ExpectNear(joy->value(), {0, 0.4f / 0.9f}, "value");
    ExpectNear(Xy(joy->transform()), rest + Vector2{0, 50}, "transform");
}

TEST_F(VirtualJoystickOnCanvas, HiddenCanvasReadsZeroKeepsAHeldFingerAndIgnoresPresses) {
    const Vector2 rest{200, 160};
    Touching(1, rest, TouchPhase::Began);
    Step();
    Touching(1, rest + Vector2{50, 0}, TouchPhase::Moved);
    Step();
    ASSERT_TRUE(joy->dragging());
    const Vector2 held = joy->value();

    // A pause hides the joystick while the finger stays down: zero while hidden, the same aim after.
    canvas->setEnabled(false);
    Touching(1, rest + Vector2{50, 0}, TouchPhase::Stationary);
    Step(3);
    EXPECT_TRUE(joy->dragging());
    ExpectNear(joy->value(), {0, 0}, "value while hidden");
    canvas->setEnabled(true);
    Step();
    ExpectNear(joy->value(), held, "value once shown again");

    // Lifted while hidden: it lets go, and a new press on a hidden canvas is not taken.
    canvas->setEnabled(false);
    Step();
    Input::SetTouches({});
    Step();
    EXPECT_FALSE(joy->dragging());
    Touching(2, rest, TouchPhase::Began);
    Step();
    EXPECT_FALSE(joy->dragging());
    canvas->setEnabled(true);
    Input::SetTouches({});
    Step();
    ExpectNear(joy->value(), {0, 0}, "at rest once shown");
}

}  // namespace
}  // namespace fc
