// The autopilot's whole game as a player would start it: the fire missions,
// the round on foot, then the three combat missions from their markers, each
// started and won, and the same lines on a second run with the same seed.
#include <gtest/gtest.h>

#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/support/temp_dir.h"

namespace {

using fc::test::GameProcess;
using fc::test::Outcome;
using AutoplayMissions = GameProcess;

// Long enough for the first three fire missions and the three combat missions, the survival one
// alone lasting up to three minutes.
constexpr const char* kFlags = "--headless --autoplay --scene GameMenu --frames 40000 --seed 7";

std::vector<std::string> AutopilotLines(const Outcome& run) {
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);)
        if (line.find("autopilot: ") != std::string::npos) lines.push_back(line);
    return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TEST_F(AutoplayMissions, WinsFireMissionsAndEachCombatMissionTheSameWayOnEveryRun) {
    // A second run of the game with a fresh store plays beside the first (each is long).
    fc::test::TempDir fresh;
    std::future<Outcome> second = std::async(std::launch::async, [this, &fresh] {
        return fc::test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + fc::test::Quote(game_.string()) +
                                    " --data-dir " + fc::test::Quote(fresh.path().string()) + " " + kFlags + " 2>&1");
    });
    const Outcome run = Firecity(kFlags);
    const Outcome again = second.get();
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = AutopilotLines(run);
    EXPECT_GE(Count(lines, "autopilot: mission 3 won, score "), 1);
    // The delivery is won with whichever vehicle the arrow showed: the van or the fire engine.
    for (const char* won : {" delivered, $", "combat mission won: survived", "combat mission won: fifteen cops down"})
        EXPECT_EQ(Count(lines, won), 1) << won;
    for (const char* started :
         {"combat mission started: Find and stoll one van ", "combat mission started: Survive in ",
          "combat mission started: Kill cops around and survive"})
        EXPECT_EQ(Count(lines, started), 1) << started;

    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(AutopilotLines(again), lines);
}

}  // namespace
