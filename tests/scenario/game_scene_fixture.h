#pragma once
// The shipped game scene, loaded on a fresh world, for the tests that play it.
// Derive, call GameSceneFixture::SetUp() first and find what the test needs:
//
//   class Town : public test::GameSceneFixture {
//       void SetUp() override {
//           GameSceneFixture::SetUp();
//           if (HasFatalFailure()) return;
//           spawner = fc::FindObjectOfType<Res_Car>();
//       }
//   };
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/scene/world.h"
#include "game/combat/game_controller.h"
#include "game/firetruck/control.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {

class GameSceneFixture : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content::RegisterScenes();
        LoadScene("GameMenu");
        Step(2);
        control = fc::FindObjectOfType<Control>();
        gc = fc::FindObjectOfType<GameController>();
        ASSERT_NE(control, nullptr);
    }

    Control* control = nullptr;    // the driving controller: missions, HUD, the fire engine
    GameController* gc = nullptr;  // the combat controller: the body on foot, the police
};

}  // namespace firecity::test
