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

#include "app/screen_report.h"
#include "engine/core/statics.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "tests/app/game_process.h"

namespace {

using fc::test::GameProcess;
using fc::test::Outcome;
using HeadlessOutput = GameProcess;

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

// A scene whose builder leaves placeholders that Start replaces, as the game
// scene's HUD does: the score reads 0 and the pause panel is up until Start.
class ShowsScoreAtStart : public fc::Component {
public:
    fc::Ref<fc::Text> score;
    fc::Ref<fc::GameObject> paused;
    void Start() override {
        score->text = "Score: 360";
        paused->SetActive(false);
    }
};

void BuildPlaceholderScene() {
    fc::GameObject* hud = fc::World::Get().CreateObject("HUD");
    hud->AddComponent<fc::Canvas>();
    fc::GameObject* score = fc::World::Get().CreateObject("scoretext");
    score->transform().SetParent(&hud->transform());
    fc::Text* scoreText = score->AddComponent<fc::Text>();
    scoreText->text = "Score: 0";
    fc::GameObject* paused = fc::World::Get().CreateObject("Title");
    paused->transform().SetParent(&hud->transform());
    paused->AddComponent<fc::Text>()->text = "PAUSED";
    auto* starter = hud->AddComponent<ShowsScoreAtStart>();
    starter->score = scoreText;
    starter->paused = paused;
}

TEST(ScreenReportTest, TheFirstFrameOfAReloadedSceneShowsItsOwnState) {
    fc::Statics::ResetAll();
    fc::World world;
    world.RegisterScene("Placeholders", BuildPlaceholderScene);
    std::ostringstream out;
    firecity::app::ScreenReport report(out);
    world.LoadSceneNow("Placeholders");
    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 3) world.RequestLoad("Placeholders");  // REPLAY: the same scene again
        world.Step(1.0f / 60.0f);
        report.AfterFrame(frame);
    }
    EXPECT_EQ(out.str(),
              "[frame 0] scene Placeholders\n"
              "[frame 0] HUD/scoretext: \"Score: 360\"\n"
              "[frame 3] scene Placeholders\n"
              "[frame 4] HUD/scoretext: \"Score: 360\"\n");
    fc::Statics::ResetAll();
}

}  // namespace
