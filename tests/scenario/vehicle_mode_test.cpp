// The vehicle mode played through by the autopilot from the showroom: it
// starts level 1, drives it to the terminus stopping at its station, sees
// level 2 open, spends the takings on an upgrade, and plays the same way
// twice with the same seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "content/scenes.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/prefs_keys.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

class VehicleModeRun : public fc::test::WorldFixture {
protected:
    std::vector<std::string> Play(uint32_t seed, int maxFrames) {
        std::vector<std::string> lines;
        fc::Random::InitState(seed);
        content::RegisterScenes();
        world().System<app::AutopilotSystem>().report = [&lines](const std::string& line) { lines.push_back(line); };
        LoadScene("Menu2");
        for (int frame = 0; frame < maxFrames; ++frame) {
            Step();
            if (!lines.empty() && lines.back().find("bought") != std::string::npos) break;
        }
        Step(10);  // the click on the workshop's button lands
        return lines;
    }
};

TEST_F(VehicleModeRun, LevelOneIsDrivenToTheEndAndOpensLevelTwo) {
    const std::vector<std::string> first = Play(7, 8000);
    const std::vector<std::string> expected = {
        "autopilot: $0, nothing to buy yet",
        "autopilot: starting level 1",
        "autopilot: station 1 served",
        "autopilot: level 1 finished, 2 passengers, $150",
        "autopilot: level 1 done, level 2 is open",
        "autopilot: bought the engine upgrade for every train, $50 left",
    };
    ASSERT_GE(first.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(fc::PlayerPrefs::GetInt(Keys::LS), 1);
    EXPECT_EQ(fc::PlayerPrefs::GetInt(Keys::TrainEngine), 10);

    fc::test::TempDir fresh;
    RestartWorld();
    fc::PlayerPrefs::Close();
    fc::PlayerPrefs::Open(fresh.path());
    EXPECT_EQ(Play(7, 8000), first);
    fc::PlayerPrefs::Close();
}

}  // namespace
}  // namespace firecity
