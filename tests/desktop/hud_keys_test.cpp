// The keyboard and controller buttons on the real game scene, headless: each
// one presses the HUD button a player would press, through the UI.
#include <gtest/gtest.h>

#include "app/window_runner.h"
#include "content/scenes.h"
#include "engine/backends/sdl/sdl_input.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "game/firetruck/control.h"
#include "game/firetruck/move_player.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

class HudKeysTest : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        fc::SdlInput::MapBindings();
        content::RegisterScenes();
        LoadScene("GameMenu");
        Step(2);
        control = fc::FindObjectOfType<Control>();
        ASSERT_NE(control, nullptr);
    }

    // Holds or lets go of a key for one frame, as the window would.
    void Key(fc::KeyCode key, bool down) {
        fc::Input::SetKey(key, down);
        keys.Apply();
        Step();
    }
    void Tap(fc::KeyCode key) {
        Key(key, true);
        Key(key, false);
        Step(3);  // the press goes through the UI over the next frames
    }

    app::HudKeys keys;
    Control* control = nullptr;
};

TEST_F(HudKeysTest, UseKeyGetsOutOfTheEngineAndBackIn) {
    ASSERT_TRUE(control->by_auto_btn->activeSelf());
    Tap(fc::KeyCode::E);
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

}  // namespace
}  // namespace firecity
