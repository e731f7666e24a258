// The autopilot from the front door: the main menu's buttons into a level,
// back out through EXIT once it can pay for an upgrade, the workshop, and
// back into the game with the upgrade bought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "content/scenes.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "game/firetruck/control.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

class AutopilotTrip : public fc::test::WorldFixture {
protected:
    // The autopilot's lines and the scenes loaded, in order, until the game
    // scene has loaded `games` times or the frames run out.
    std::vector<std::string> Play(int games, int maxFrames) {
        std::vector<std::string> lines;
        fc::Random::InitState(7);
        content::RegisterScenes();
        world().System<app::AutopilotSystem>().report = [&lines](const std::string& line) { lines.push_back(line); };
        LoadScene(std::string(content::FirstScene()));
        std::string scene = world().sceneName();
        lines.push_back("scene " + scene);
        int played = 0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            Step();
            if (world().sceneName() == scene) continue;
            scene = world().sceneName();
            lines.push_back("scene " + scene);
            if (scene == Scenes::GameMenu && ++played == games) break;
        }
        return lines;
    }
};

TEST_F(AutopilotTrip, MenuGameMenuWorkshopGame) {
    const std::vector<std::string> lines = Play(2, 15000);
    // The scenes and the menu steps; what happens in play is left out, and the money is carried
    // only as "enough" (a brush with a car on the way costs five).
    std::vector<std::string> steps;
    for (std::string l : lines) {
        if (l.rfind("scene ", 0) != 0 && l.find(" menu: ") == std::string::npos &&
            l.find(" workshop: ") == std::string::npos && l.find("back to the menu") == std::string::npos)
            continue;
        if (const size_t with = l.find(" with $"); with != std::string::npos) {
            EXPECT_GE(std::stoi(l.substr(with + 7)), 100) << l;
            l = l.substr(0, with) + " with money";
        }
        steps.push_back(l);
    }
    const std::vector<std::string> expected = {
        "scene MainMenu",
        "autopilot: menu: PLAY",
        "autopilot: menu: town Downtown",
        "autopilot: menu: level 1",
        "scene GameMenu",
        "autopilot: back to the menu with money",
        "scene MainMenu",
        "autopilot: menu: WORKSHOP with money",
        "scene SettingMenu",
        "autopilot: workshop: ENGINE to level 2 for $100",
        "autopilot: workshop: PLAY",
        "scene GameMenu",
    };
    EXPECT_EQ(steps, expected);
    Step(2);
    auto* control = fc::FindObjectOfType<Control>();
    ASSERT_NE(control, nullptr);
    EXPECT_FLOAT_EQ(control->enginespeed, 40.0f);  // the bought engine
    EXPECT_EQ(fc::PlayerPrefs::GetInt(Keys::LevelEnded(0)), 2);
    EXPECT_GE(fc::PlayerPrefs::GetInt(Keys::Stars(0, 1)), 1);
    EXPECT_GE(fc::PlayerPrefs::GetInt(Keys::Stars(0, 2)), 1);
}

}  // namespace
}  // namespace firecity
