// Window events into the engine's input model: the mouse as the first touch
// and as the mouse, keys onto the virtual axes and buttons, touch fingers,
// game controllers, and what a lost focus lets go of. No window is needed:
// the events are made by hand as SDL would deliver them.
#include "engine/backends/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/key_bindings.h"
#include "engine/input/input.h"

namespace fc {
namespace {

// Hand-built SDL events go into SdlInput, and the tests read the result back through the static
// Input queries that game code uses. Small builders fill in just the event fields a test needs,
// and the fixture's Frame passes a batch of them through as one frame. Input is shared static
// state, so the fixture resets it around each test, while the SdlInput object is fresh per test
// and carries held keys, touches and pad state from one Frame to the next. Expectations therefore
// depend on the order of the Frame calls, and an empty Frame matters because it turns a press or
// release edge into a steady state.
SDL_Event Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// x and y are window points counted from the top left, as SDL reports them; the conversion to
// bottom-up pixels is what the tests check.
SDL_Event MouseButton(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1 with y counted downwards, SDL's convention for
// touch events, unlike the whole points of the mouse builders.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// value is SDL's raw signed 16-bit reading, so 32767 is a full push to the right or down.
SDL_Event PadAxis(uint8_t axis, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

SDL_Event PadButton(uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Input is static and outlives the fixture, so state left by another test is cleared first.
    // Window and drawable get the same size, which makes one point one pixel unless a test sets
    // another viewport.
    void SetUp() override {
        Input::Reset();
        input.SetBindings(firecity::content::GameBindings());
        input.SetViewport(1280, 720, 1280, 720);
    }
    void TearDown() override { Input::Reset(); }

    // One frame as the window runs it: the events, the input handed over, the frame's end.
    void Frame(const std::vector<SDL_Event>& events = {}) {
        // The previous frame is closed here rather than at the end, so that the edges and touch
        // phases set by BeginFrame can still be read after Frame returns.
        Input::EndFrame();
        for (const SDL_Event& e : events) input.HandleEvent(e);
        input.BeginFrame();
    }

    SdlInput input;
};

TEST_F(SdlInputTest, MouseDragIsTheFirstTouchWithItsPhasesAndTheMouseButton) {
    Frame({MouseButton(true, 100, 200)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, SdlInput::kMouseFinger);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Pixel centres, y counted up from the bottom edge.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100.5f);
    // Row 200 has its centre at 200.5 from the top, which is 519.5 from the bottom of the 720
    // pixel window.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 720.0f - 200.5f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Frame({MouseMove(130, 190)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 30.0f);
    // The pointer went from row 200 to row 190, up the screen, so the bottom-up delta is +10.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, 10.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 130.5f);

    Frame({MouseButton(false, 130, 190)});
    // A lifted touch stays listed for one frame with phase Ended, so that a script polling once
    // per frame can see it; the next frame drops it.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, AClickInsideOneFrameStillShowsDownForAFrame) {
    // Both events arrive before the input is handed over. The press takes this frame and the
    // release is held back to the next, otherwise a quick click would cancel itself out unseen.
    Frame({MouseButton(true, 10, 10), MouseButton(false, 10, 10)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, RightButtonIsTheMouseOnlyAndMovingWithoutAPressMakesNoTouch) {
    Frame({MouseMove(50, 60), MouseButton(true, 50, 60, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 720.0f - 60.5f);
}

TEST_F(SdlInputTest, HighDensityWindowsReportPixelsNotPoints) {
    // 640 x 360 points over 1280 x 720 pixels is a scale of 2. The half-point centre is added
    // before scaling: (10 + 0.5) * 2 = 21, not 20.5.
    input.SetViewport(640, 360, 1280, 720);
    Frame({MouseButton(true, 10, 10)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 21.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 720.0f - 21.0f);
}

// A case names either an axis, with the value expected while the key is held, or a button, in
// which case axis is null and value goes unused.
struct KeyCase {
    const char* name;
    SDL_Keycode key;
    const char* axis;  // null: a button
    float value;
    const char* button;
};

class KeyBindingTest : public SdlInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyBindingTest, KeyFeedsItsAxisOrButtonWhileHeld) {
    const KeyCase& c = GetParam();
    Frame({Key(c.key, true)});
    if (c.axis != nullptr) {
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.value);
    } else {
        EXPECT_TRUE(Input::GetButtonDown(c.button));
        // A second frame without events tells the press edge from the hold: the button stays down
        // but GetButtonDown must be over.
        Frame();
        EXPECT_TRUE(Input::GetButton(c.button));
        EXPECT_FALSE(Input::GetButtonDown(c.button));
    }
    Frame({Key(c.key, false)});
    if (c.axis != nullptr)
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), 0.0f);
    else
        EXPECT_TRUE(Input::GetButtonUp(c.button));
}

// The name of each case becomes part of the test name, so it must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyBindingTest,
    ::testing::Values(
        KeyCase{"Left", SDLK_LEFT, "Horizontal", -1, nullptr}, KeyCase{"Right", SDLK_RIGHT, "Horizontal", 1, nullptr},
        KeyCase{"Up", SDLK_UP, "Vertical", 1, nullptr}, KeyCase{"Down", SDLK_DOWN, "Vertical", -1, nullptr},
        KeyCase{"A", SDLK_a, "Horizontal", -1, nullptr}, KeyCase{"D", SDLK_d, "Horizontal", 1, nullptr},
        KeyCase{"W", SDLK_w, "Vertical", 1, nullptr}, KeyCase{"S", SDLK_s, "Vertical", -1, nullptr},
        KeyCase{"Space", SDLK_SPACE, nullptr, 0, "Water"}, KeyCase{"E", SDLK_e, nullptr, 0, "Use"},
        KeyCase{"C", SDLK_c, nullptr, 0, "Camera"}, KeyCase{"P", SDLK_p, nullptr, 0, "Pause"},
        KeyCase{"Escape", SDLK_ESCAPE, nullptr, 0, "Pause"}, KeyCase{"Return", SDLK_RETURN, nullptr, 0, "Submit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlInputTest, OppositeKeysCancelAndArrowsAndWasdDoNotAddUp) {
    Frame({Key(SDLK_a, true), Key(SDLK_d, true)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // Letting go of D leaves A held from the frame before, so the axis swings to -1 without a new
    // press. Up and W together give 1, not 2.
    Frame({Key(SDLK_d, false), Key(SDLK_UP, true), Key(SDLK_w, true)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

// A desk has no accelerometer: the steering keys lean the tilt, so TILT steers with them.
TEST_F(SdlInputTest, SteeringKeysLeanTheTiltAtADesk) {
    Frame({Key(SDLK_RIGHT, true)});
    EXPECT_GT(Input::acceleration().x, 0.5f);
    // The release and the opposite press share a frame, and the lean must change sign without a
    // frame at rest between.
    Frame({Key(SDLK_RIGHT, false), Key(SDLK_a, true)});
    EXPECT_LT(Input::acceleration().x, -0.5f);
    Frame({Key(SDLK_a, false)});
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
    EXPECT_FLOAT_EQ(Input::acceleration().z, -1.0f) << "lying flat, screen up";
}

TEST_F(SdlInputTest, KeysAlsoReachTheEngineAsKeys) {
    Frame({Key(SDLK_u, true)});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::U));
    Frame({Key(SDLK_F1, true)});
    EXPECT_TRUE(Input::GetKey(KeyCode::F1));
}

TEST_F(SdlInputTest, FingersBecomeTouchesAfterTheMouseSlot) {
    // SDL's ids 77 and 78 are renumbered from 1 upwards. The second finger lands at 0.75 * 1280 =
    // 960 and 720 - 0.25 * 720 = 540.
    Frame({Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 78, 0.75f, 0.25f)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x, 960.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.y, 540.0f);
    EXPECT_TRUE(Input::touchSupported());

    Frame({Finger(SDL_FINGERUP, 77, 0.25f, 0.5f), Finger(SDL_FINGERMOTION, 78, 0.8f, 0.25f)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);

    // A new finger takes the lowest free number.
    Frame({Finger(SDL_FINGERDOWN, 90, 0.1f, 0.1f)});
    ASSERT_EQ(Input::touchCount(), 2);
    // Touches are listed by age, not by number: finger 78 keeps number 2 and moves to the front,
    // while the new finger reuses number 1 behind it.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(SdlInputTest, MouseCopiesOfFingersMakeNoSecondTouch) {
    SDL_Event copy = MouseButton(true, 320, 360);
    // SDL marks mouse events that it makes from touches with this id. The copy lies at the
    // finger's own spot, 0.25 * 1280 = 320 and 0.5 * 720 = 360, and counting it would double the
    // touch.
    copy.button.which = SDL_TOUCH_MOUSEID;
    Frame({Finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f), copy});
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(SdlInputTest, ControllerStickAndButtonsFeedTheSameAxesAndButtons) {
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);  // stick up is forward

    // Inside the dead zone the stick rests.
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    Frame({PadButton(SDL_CONTROLLER_BUTTON_A, true), PadButton(SDL_CONTROLLER_BUTTON_Y, true)});
    EXPECT_TRUE(Input::GetButtonDown("Water"));
    EXPECT_TRUE(Input::GetButtonDown("Camera"));
    Frame({PadButton(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_TRUE(Input::GetButtonUp("Water"));
    EXPECT_TRUE(Input::GetButton("Camera"));

    // An unplugged controller lets go of what it held.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    // Y has not been released since it was pressed, so the removal has both a pushed stick and a
    // held button to clear.
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32767)});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    Frame({gone});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Camera"));
}

TEST_F(SdlInputTest, LosingFocusReleasesKeysAndCancelsTheMouseTouch) {
    Frame({Key(SDLK_RIGHT, true), MouseButton(true, 10, 10)});
    ASSERT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    SDL_Event blur{};
    blur.type = SDL_WINDOWEVENT;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Frame({blur});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    // The touch ends as Canceled rather than Ended, so a script can tell an interrupted press from
    // a finished one.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(SdlInputTest, AnIdlePlayerLeavesScriptedTouchesAlone) {
    // The touch is put straight into Input, bypassing SdlInput. A frame with only a key event must
    // not replace the list with SdlInput's own empty one.
    Input::SetTouches({Touch{1000, {5, 5}, {}, TouchPhase::Began, 1}});
    Frame({Key(SDLK_LEFT, true)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1000);
}

}  // namespace
}  // namespace fc
