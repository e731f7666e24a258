// What a headless run prints: each line is out as soon as it is printed (a
// killed or crashed run keeps everything it said), and a reloaded scene
// shows its own state from its first reported frame.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/game_process.h"

namespace {

using fc::test::GameProcess;
using fc::test::Outcome;
using HeadlessOutput = GameProcess;

// The screen's lines, without the log lines printed among them.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[frame ", 0) == 0) lines.push_back(line);
    return lines;
}

std::string FrameOf(const std::string& line) {
    return line.substr(0, line.find(']') + 1);
}

TEST_F(HeadlessOutput, LinesReachAPipeAsTheyArePrintedNotWhenTheBufferFills) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string dataDir = data().string();
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(game_.c_str(), "firecity", "--headless", "--scene", "GameMenu", "--frames", "100000000", "--data-dir",
              dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The first frame prints far less than a pipe buffer; a block-buffered
    // run would hold it back until it ends, which this one never does.
    std::string got;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (got.find("HUD/lvltext: \"Mission: 1\"\n") == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(fds[0]);
    EXPECT_NE(got.find("[frame 0] scene GameMenu\n"), std::string::npos) << got;
    EXPECT_NE(got.find("HUD/lvltext: \"Mission: 1\"\n"), std::string::npos) << got;
    EXPECT_LT(got.size(), 4096u) << "the test needs a first frame smaller than a stdio buffer";
}

TEST_F(HeadlessOutput, TheFirstFrameOfAReloadedSceneShowsItsOwnState) {
    const Outcome run = Firecity("--headless --autoplay --scene GameMenu --frames 22000 --seed 7");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = Lines(run.output);
    size_t replay = 0;
    while (replay < lines.size() && lines[replay].find("replaying") == std::string::npos) ++replay;
    ASSERT_LT(replay, lines.size()) << "the autopilot never pressed REPLAY; pick a run where it loses";
    std::string scoreBefore;
    for (size_t i = 0; i < replay; ++i)
        if (lines[i].find("HUD/scoretext: ") != std::string::npos) scoreBefore = lines[i].substr(lines[i].find("HUD/"));
    size_t reload = replay;
    while (reload < lines.size() && lines[reload].find("] scene GameMenu") == std::string::npos) ++reload;
    ASSERT_LT(reload + 1, lines.size()) << "the reload says which scene it loaded";

    // Every line of the reloaded scene's first reported frame is its own state.
    const std::string first = FrameOf(lines[reload + 1]);
    EXPECT_NE(first, FrameOf(lines[reload])) << "texts of a scene that has not started yet";
    bool sawScore = false;
    for (size_t i = reload + 1; i < lines.size() && FrameOf(lines[i]) == first; ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(lines[i].find("(hidden)"), std::string::npos);
        EXPECT_EQ(lines[i].find("PAUSED"), std::string::npos);
        EXPECT_EQ(lines[i].find("GAME OVER"), std::string::npos);
        EXPECT_EQ(lines[i].find("\"Score: 0\""), std::string::npos);
        if (lines[i].find("HUD/scoretext: ") != std::string::npos) {
            sawScore = true;
            EXPECT_EQ(lines[i].substr(lines[i].find("HUD/")), scoreBefore) << "the money kept over the replay";
        }
    }
    EXPECT_TRUE(sawScore);
}

}  // namespace
