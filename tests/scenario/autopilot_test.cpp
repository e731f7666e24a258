// The autopilot plays the shipped game scene through its own controls: with a
// fixed seed it wins the first three missions, in order, and says so.
#include "app/autopilot/autopilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/names.h"
#include "content/scenes.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

class AutopilotRun : public fc::test::WorldFixture {
protected:
    // Plays from a fresh store until `wins` missions are won, a game is lost or
    // the frames run out; the lines of won and lost games, in order (the other
    // lines, such as a rewarded video watched, are left out).
    std::vector<std::string> Play(uint32_t seed, int wins, int maxFrames) {
        std::vector<std::string> lines;
        fc::Random::InitState(seed);
        content::RegisterScenes();
        world().System<app::AutopilotSystem>().report = [&lines](const std::string& line) { lines.push_back(line); };
        LoadScene("GameMenu");
        int won = 0;
        for (int frame = 0; frame < maxFrames && won < wins; ++frame) {
            const size_t before = lines.size();
            Step();
            for (size_t i = before; i < lines.size(); ++i) {
                if (lines[i].find(" won, score ") != std::string::npos) ++won;
                if (lines[i].find("game over") != std::string::npos) return Results(lines);
            }
        }
        return Results(lines);
    }

    static std::vector<std::string> Results(const std::vector<std::string>& lines) {
        std::vector<std::string> results;
        for (const std::string& line : lines)
            if (line.find(" won, score ") != std::string::npos || line.find("game over") != std::string::npos)
                results.push_back(line);
        return results;
    }
};

TEST_F(AutopilotRun, WinsTheFirstThreeMissionsInOrderAndTheSameWayTwice) {
    const std::vector<std::string> first = Play(7, 3, 24000);
    // Between the wins it reports the penalties it meets in the traffic.
    std::vector<std::string> wins;
    for (const std::string& line : first)
        if (line.find(" won, score ") != std::string::npos)
            wins.push_back(line);
        else
            EXPECT_EQ(line.rfind("autopilot: penalty -5, score ", 0), 0u) << line;
    ASSERT_EQ(wins.size(), 3u) << (first.empty() ? std::string("no line") : first.back());
    EXPECT_EQ(wins[0].rfind("autopilot: mission 1 won, score ", 0), 0u) << wins[0];
    EXPECT_EQ(wins[1].rfind("autopilot: mission 2 won, score ", 0), 0u) << wins[1];
    EXPECT_EQ(wins[2].rfind("autopilot: mission 3 won, score ", 0), 0u) << wins[2];

    // A new run of the game with the same seed and a fresh store plays the same game.
    fc::test::TempDir fresh;
    RestartWorld();
    fc::PlayerPrefs::Close();
    fc::PlayerPrefs::Open(fresh.path());
    EXPECT_EQ(Play(7, 3, 24000), first);
    fc::PlayerPrefs::Close();
}

// The combat side: the combat tutorial the first time it steps out (its pages
// end in the shop, where it buys), and after the third fire a round on foot: a
// barrel shot down, the grenade launcher taken and fired, back to the wheel; a
// later level start, with its shop, is answered too.
TEST_F(AutopilotRun, PlaysTheCombatStartAndARoundOnFoot) {
    std::vector<std::string> lines;
    fc::Random::InitState(7);
    content::RegisterScenes();
    world().System<app::AutopilotSystem>().report = [&lines](const std::string& line) { lines.push_back(line); };
    LoadScene("GameMenu");
    auto said = [&lines](const char* text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    // When the engine hides every barrel where it parks, the round waits for the next mission.
    for (int frame = 0; frame < 32000 && !said("back at the wheel"); ++frame) Step();
    EXPECT_TRUE(said("combat tutorial on stepping out"));
    EXPECT_TRUE(said("weapon shop: bought GRENADE LAUNCHER, PISTOL"));
    EXPECT_TRUE(said("a barrel blown up with the PISTOL"));
    EXPECT_TRUE(said("weapon changed to the GRENADE LAUNCHER"));
    EXPECT_TRUE(said("a grenade fired"));
    EXPECT_TRUE(said("combat: back at the wheel"));

    // A later start of a store opens the shop paused; the autopilot buys and plays on.
    LoadScene("GameMenu");
    Step(60);
    lines.clear();
    LoadScene("GameMenu");
    Step();
    ASSERT_NE(fc::GameObject::Find(Names::ShopPanel), nullptr);
    for (int frame = 0; frame < 120 && !said("weapon shop: bought"); ++frame) Step();
    EXPECT_TRUE(said("weapon shop: bought"));
    EXPECT_FALSE(said("round on foot"));  // once per run
    Step(10);
    EXPECT_EQ(fc::GameObject::Find(Names::ShopPanel), nullptr);
}

// After the round on foot it takes the engine back to the start and plays the
// combat missions from their markers: the delivery (to the vehicle the arrow
// shows, then into the bay), the survival and the kill mission against the
// cops the wanted level brings, each started and won with a line, then back to
// the wheel.
TEST_F(AutopilotRun, PlaysTheCombatMissionsFromTheirMarkers) {
    static constexpr const char* kDone = "back at the wheel of the fire engine";
    std::vector<std::string> lines;
    fc::Random::InitState(7);
    content::RegisterScenes();
    world().System<app::AutopilotSystem>().report = [&lines](const std::string& line) {
        if (line.find("combat mission") != std::string::npos) lines.push_back(line);
    };
    LoadScene("GameMenu");
    for (int frame = 0; frame < 45000; ++frame) {
        Step();
        if (!lines.empty() && lines.back().find(kDone) != std::string::npos) break;
    }
    auto count = [&lines](const char* text) {
        int n = 0;
        for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count("combat mission started: Find and stoll one van "), 1);
    EXPECT_EQ(count(" delivered, $"), 1);
    EXPECT_EQ(count("combat mission started: Survive in "), 1);
    EXPECT_EQ(count("combat mission won: survived, $"), 1);
    EXPECT_EQ(count("combat mission started: Kill cops around and survive"), 1);
    EXPECT_EQ(count("combat mission won: fifteen cops down, $"), 1);
    EXPECT_EQ(count("gave up"), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(kDone), std::string::npos) << lines.back();

    // The same seed prints the same lines on every run of the game: tests/app/autoplay_missions_test.cpp.
}

}  // namespace
}  // namespace firecity
