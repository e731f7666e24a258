// Mission 1 as a newcomer meets it, over twenty towns of play: the autopilot,
// which knows the way and drives the fire engine through its own controls,
// wins it with at least a third of the time allowance left for every seed.
// A slow truck, a start facing away from the fires or a fire it cannot reach
// shows here first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/autopilot/autopilot.h"
#include "content/scenes.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "game/firetruck/control.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

class MissionOneMargin : public fc::test::WorldFixture {
protected:
    struct Outcome {
        bool won = false;
        float allowance = 0;  // seconds given for the fire
        float left = 0;       // seconds left when it was out
    };

    Outcome Play(uint32_t seed) {
        fc::test::TempDir fresh;
        RestartWorld();
        fc::PlayerPrefs::Close();
        fc::PlayerPrefs::Open(fresh.path());
        fc::Random::InitState(seed);
        content::RegisterScenes();
        world().System<app::AutopilotSystem>();
        LoadScene("GameMenu");
        Step();
        Outcome out;
        Control* control = fc::FindObjectOfType<Control>();
        if (control == nullptr) return out;
        out.allowance = control->time + kFrame;
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            const float before = control->time;
            Step();
            if (control->lvlcount >= 2) {
                out.won = true;
                out.left = before - kFrame;  // the next mission's allowance is added in the same frame
                break;
            }
            if (control->end_menu && control->end_menu->activeSelf()) break;
        }
        fc::PlayerPrefs::Close();
        return out;
    }

    static constexpr int kMaxFrames = 12000;
};

TEST_F(MissionOneMargin, WonWithAThirdOfTheAllowanceLeftForSeedsOneToTwenty) {
    float worst = 1.0f;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Outcome o = Play(seed);
        ASSERT_TRUE(o.won);
        ASSERT_GT(o.allowance, 0.0f);
        const float share = o.left / o.allowance;
        worst = std::min(worst, share);
        std::printf("seed %2u: %5.1f s of %5.1f s left (%2.0f %%)\n", seed, o.left, o.allowance, share * 100);
        EXPECT_GE(share, 1.0f / 3.0f) << o.left << " s of " << o.allowance << " s left";
    }
    std::printf("least left: %.0f %% of the allowance\n", worst * 100);
}

}  // namespace
}  // namespace firecity
