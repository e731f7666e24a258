// The keyboard and controller buttons on the real game scene, headless: each
// one presses the HUD button a player would press, through its hotkey, in
// the frame the key goes down.
#include <gtest/gtest.h>

#include "content/key_bindings.h"
#include "content/scenes.h"
#include "engine/backends/sdl/sdl_input.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/kits/car_controller.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_driver.h"
#include "game/firetruck/control.h"
#include "game/firetruck/move_player.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

class HudKeysTest : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        input.SetBindings(content::GameBindings());
        content::RegisterScenes();
        LoadScene("GameMenu");
        Step(2);
        control = fc::FindObjectOfType<Control>();
        ASSERT_NE(control, nullptr);
    }

    // Holds or lets go of a key for one frame, as the window would.
    void Key(fc::KeyCode key, bool down) {
        fc::Input::SetKey(key, down);
        Step();
    }
    void Tap(fc::KeyCode key) {
        Key(key, true);
        Key(key, false);
        Step(3);
    }

    fc::SdlInput input;
    Control* control = nullptr;
};

TEST_F(HudKeysTest, UseKeyGetsOutOfTheEngineAndBackIn) {
    ASSERT_TRUE(control->by_auto_btn->activeSelf());
    Key(fc::KeyCode::E, true);
    EXPECT_FALSE(control->by_auto_btn->activeSelf()) << "pressed in the frame the key went down";
    Key(fc::KeyCode::E, false);
    EXPECT_FALSE(control->by_auto_btn->activeSelf());
    EXPECT_TRUE(control->move_btn->activeSelf());
    EXPECT_TRUE(control->joy1->GetComponent<fc::Canvas>()->enabled());

    Tap(fc::KeyCode::E);
    EXPECT_TRUE(control->by_auto_btn->activeSelf());
    EXPECT_FALSE(control->move_btn->activeSelf());
}

TEST_F(HudKeysTest, PauseKeysPauseAndPlayOn) {
    for (fc::KeyCode key : {fc::KeyCode::Escape, fc::KeyCode::P}) {
        Tap(key);
        EXPECT_TRUE(control->Pause) << static_cast<int>(key);
        EXPECT_TRUE(control->pause_menu->activeSelf());
        EXPECT_FLOAT_EQ(fc::Time::timeScale(), 0.0f);
        Tap(key);
        EXPECT_FALSE(control->Pause);
        EXPECT_FALSE(control->pause_menu->activeSelf());
        EXPECT_FLOAT_EQ(fc::Time::timeScale(), 1.0f);
    }
}

TEST_F(HudKeysTest, CameraKeyChangesTheView) {
    const int before = control->cam;
    Tap(fc::KeyCode::C);
    EXPECT_NE(control->cam, before);
}

TEST_F(HudKeysTest, SpaceHoldsTheWaterButtonOnFoot) {
    Tap(fc::KeyCode::E);
    ASSERT_TRUE(control->move_btn->activeSelf());
    Move_player* jet = control->move_Player.get();
    ASSERT_NE(jet, nullptr);

    Key(fc::KeyCode::Space, true);
    Step(3);
    EXPECT_TRUE(jet->water);
    Key(fc::KeyCode::Space, false);
    Step(3);
    EXPECT_FALSE(jet->water);
}

TEST_F(HudKeysTest, KeysWithNothingToPressDoNothing) {
    // At the wheel there is no water button: Space is ignored, and so is Return without a panel.
    Key(fc::KeyCode::Space, true);
    Key(fc::KeyCode::Space, false);
    Tap(fc::KeyCode::Return);
    EXPECT_TRUE(control->by_auto_btn->activeSelf());
    EXPECT_FALSE(control->Pause);
}

// A key held through a pause still holds when play goes on: Space keeps spraying.
TEST_F(HudKeysTest, SpaceHeldThroughAPauseStillSprays) {
    Tap(fc::KeyCode::E);
    Move_player* jet = control->move_Player.get();
    Key(fc::KeyCode::Space, true);
    Step(3);
    ASSERT_TRUE(jet->water);
    Tap(fc::KeyCode::P);
    ASSERT_TRUE(control->Pause);
    Tap(fc::KeyCode::P);
    ASSERT_FALSE(control->Pause);
    Step(3);
    EXPECT_TRUE(jet->water) << "still held";
    const float before = control->waterbarcurrent;
    Step(10);
    EXPECT_LT(control->waterbarcurrent, before) << "and spraying";
    Key(fc::KeyCode::Space, false);
    Step(3);
    EXPECT_FALSE(jet->water);
}

// C while paused does nothing, and the next C after the pause changes the view at once.
TEST_F(HudKeysTest, CameraKeyWhilePausedDoesNothing) {
    Tap(fc::KeyCode::P);
    ASSERT_TRUE(control->Pause);
    const int before = control->cam;
    Tap(fc::KeyCode::C);
    EXPECT_EQ(control->cam, before);
    Tap(fc::KeyCode::P);
    Tap(fc::KeyCode::C);
    EXPECT_NE(control->cam, before);
}

// An open panel holds the game: the buttons around it take no press, by key or by mouse.
TEST_F(HudKeysTest, ButtonsUnderAnOpenPanelCannotBePressed) {
    Tap(fc::KeyCode::E);  // on foot: GET IN shows at the bottom
    ASSERT_TRUE(control->move_btn->activeSelf());
    for (fc::GameObject* panel : {control->pause_menu.get(), control->WinMenu.get(), control->end_menu.get()}) {
        SCOPED_TRACE(panel->name());
        panel->SetActive(true);
        Step();
        Tap(fc::KeyCode::E);
        EXPECT_TRUE(control->move_btn->activeSelf()) << "still on foot";
        fc::UiDriver::Click(*fc::GameObject::Find("settings_btn"));
        Step(3);
        EXPECT_FALSE(control->setting->activeSelf()) << "STEERING did not open";
        panel->SetActive(false);
        Step();
    }
    Tap(fc::KeyCode::E);
    EXPECT_FALSE(control->move_btn->activeSelf()) << "without a panel it works";
}

// The steering panel shows the scheme, closes once one is chosen, and closes when the game ends.
TEST_F(HudKeysTest, TheSteeringPanelClosesOnAChoiceAndOnGameOver) {
    fc::UiDriver::Click(*fc::GameObject::Find("settings_btn"));
    Step(3);
    ASSERT_TRUE(control->setting->activeSelf());
    EXPECT_NE(fc::UiDriver::FindText("now: ARROWS"), nullptr);
    fc::UiDriver::Click(*fc::GameObject::Find("wheel_btn"));
    Step(3);
    EXPECT_TRUE(Control::rulecontrol);
    EXPECT_FALSE(control->setting->activeSelf());

    fc::UiDriver::Click(*fc::GameObject::Find("settings_btn"));
    Step(3);
    ASSERT_TRUE(control->setting->activeSelf());
    EXPECT_NE(fc::UiDriver::FindText("now: WHEEL"), nullptr);
    control->time = 0.01f;  // the clock runs out
    Step(3);
    ASSERT_TRUE(control->end_menu->activeSelf());
    EXPECT_FALSE(control->setting->activeSelf());
    EXPECT_NE(fc::UiDriver::FindText("Time ran out"), nullptr);
    EXPECT_NE(fc::UiDriver::FindText("Score: 0"), nullptr);
}

// WHEEL puts a steering wheel on screen in place of the arrow pads, and it steers the engine,
// turned by the arrow keys at a desk; TILT shows neither; ARROWS brings the pads back.
TEST_F(HudKeysTest, TheChosenSteeringSchemeShowsItsControlsAndSteers) {
    control->TUTOR = false;
    const fc::Ref<fc::GameObject> left = fc::GameObject::Find("steer_left");
    ASSERT_TRUE(left);
    control->ButtonRuleControl();
    Step(2);
    fc::GameObject* wheel = fc::GameObject::Find("steering_wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(left->activeSelf());
    Key(fc::KeyCode::RightArrow, true);
    Step(30);
    EXPECT_GT(control->carcontroll->steering(), 0.9f);
    Key(fc::KeyCode::RightArrow, false);
    control->ButtonGiroControl();
    Step(2);
    EXPECT_FALSE(wheel->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    control->ButtonArrowControl();
    Step(2);
    EXPECT_TRUE(left->activeSelf());
}

}  // namespace
}  // namespace firecity
