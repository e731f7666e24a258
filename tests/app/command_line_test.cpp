// The firecity program as a user runs it: wrong flags and names exit with
// status 2 and say what is valid, a headless run repeats itself line for line,
// and a picture that cannot be written is a failure, not a success.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "content/scenes.h"
#include "tests/support/temp_dir.h"

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binDir = std::getenv("FC_TEST_BIN_DIR");
        ASSERT_NE(binDir, nullptr) << "FC_TEST_BIN_DIR names the build folder";
        game_ = std::filesystem::path(binDir) / "app" / "firecity";
        ASSERT_TRUE(std::filesystem::exists(game_)) << game_;
    }

    // Runs the game with these flags, without a display and with progress in a fresh folder.
    // streams: "2>&1" for both together, "2>/dev/null" for stdout alone, "2>&1 >/dev/null" for stderr alone.
    Outcome Firecity(const std::string& flags, const std::string& display = "-u DISPLAY",
                     const std::string& streams = "2>&1") {
        const std::string command = "env -u WAYLAND_DISPLAY " + display + " '" + game_.string() + "' --data-dir '" +
                                    data_.path().string() + "' " + flags + " " + streams;
        Outcome run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return run;
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }

    std::filesystem::path game_;
    fc::test::TempDir data_;
};

TEST_F(CommandLine, WrongInputExitsWithStatusTwoAndSaysWhatIsValid) {
    struct Case {
        const char* flags;
        const char* said;
    };
    const Case cases[] = {
        {"--headless --scene Nowhere", "unknown scene 'Nowhere'. Valid scenes: AdvertTest, CanvasDemo, Game1, GameMenu, MainMenu"},
        {"--headless --scene ''", "unknown scene ''. Valid scenes: AdvertTest, CanvasDemo, Game1, GameMenu, MainMenu"},
        {"--headless --bogus", "--bogus"},
        {"--headless --frames -5", "--frames: -5 is out of range: 0 to 100000000"},
        {"--headless --frames abc", "--frames: 'abc' is not a whole number"},
        {"--headless --frames 2.5", "--frames: '2.5' is not a whole number"},
        {"--headless --frames 99999999999999999999", "--frames: 99999999999999999999 is out of range"},
        {"--headless --dt 0", "--dt: 0 is out of range: 0.001 to 0.25"},
        {"--headless --dt nan", "--dt: 'nan' is not a finite number"},
        {"--headless --dt -inf", "--dt: '-inf' is not a finite number"},
        {"--headless --dt 1e999", "--dt: '1e999' is not a finite number"},
        {"--headless --dt fast", "--dt: 'fast' is not a number"},
        {"--headless --seed abc", "--seed: 'abc' is not a whole number"},
        {"--headless --seed -1", "--seed: -1 is out of range: 0 to 4294967295"},
        {"--headless --seed 4294967296", "--seed: 4294967296 is out of range"},
        {"--headless --width 10", "--width: 10 is out of range: 160 to 16384"},
        {"--headless --width 1e3", "--width: '1e3' is not a whole number; write it in plain digits, such as 1000"},
        {"--headless --height 0x100", "--height: '0x100' is not a whole number"},
        {"--headless --screenshot ''", "--screenshot: the file name is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const Outcome run = Firecity(c.flags);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        // Refused before anything is written.
        EXPECT_TRUE(std::filesystem::is_empty(data_.path())) << "something was written";
    }
    // Exponent forms are for frame times; the same value in plain digits runs.
    for (const char* good : {"--frames 2 --dt 1e-2", "--frames 2 --dt 0.25", "--frames 2 --width 1000",
                             "--frames 2 --seed 4294967295", "--frames +2"}) {
        const Outcome run = Firecity(std::string("--headless ") + good);
        EXPECT_EQ(run.status, 0) << good << "\n" << run.output;
    }
    const Outcome help = Firecity("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--headless", "--scene", "--frames", "--seed", "--data-dir", "--dt", "--autoplay",
                             "--width", "--height", "--fullscreen", "--screenshot", "--mute", "--verbose"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    // The scene a run starts in, as it is, and every valid name.
    EXPECT_NE(help.output.find("(default: " + std::string(firecity::content::FirstScene()) + ")"), std::string::npos)
        << help.output;
    for (const char* scene : {"GameMenu", "MainMenu", "SettingMenu", "Menu2", "Menu3", "Game1"})
        EXPECT_NE(help.output.find(scene), std::string::npos) << scene;
}

// DISPLAY naming a server that is not there: one line says so and for how long
// the game runs headless instead, and it ends.
TEST_F(CommandLine, ADisplayThatCannotBeOpenedFallsBackToAHeadlessRun) {
    // The failed display leaves the desktop bus library's buffer behind, which is not the game's to free.
    const Outcome run = Firecity("--scene GameMenu --frames 5",
                                 "DISPLAY=:987 ASAN_OPTIONS=detect_leaks=0:abort_on_error=1", "2>&1 >/dev/null");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("running headless for 5 frames"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

// Headless, stdout is the screen's lines and nothing else; the log is on stderr
// from warnings up, and every line of it in the data folder's log file.
TEST_F(CommandLine, StdoutCarriesTheScreenLinesTheLogGoesToStderrAndTheFile) {
    const Outcome screen = Firecity("--headless --scene GameMenu --frames 30", "-u DISPLAY", "2>/dev/null");
    ASSERT_EQ(screen.status, 0);
    std::istringstream lines(screen.output);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_EQ(line.rfind("[frame ", 0), 0u) << line;
    EXPECT_GT(count, 5);

    const Outcome log = Firecity("--headless --scene GameMenu --frames 30", "-u DISPLAY", "2>&1 >/dev/null");
    EXPECT_EQ(log.output.find("Нажали"), std::string::npos) << "the game's routine line stays off the terminal";
    const Outcome verbose =
        Firecity("--headless --verbose --scene GameMenu --frames 30", "-u DISPLAY", "2>&1 >/dev/null");
    EXPECT_NE(verbose.output.find("[error] Нажали"), std::string::npos) << verbose.output;

    std::ifstream file(data_.path() / "firecity.log");
    const std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find("[error] Нажали"), std::string::npos) << kept;
}

TEST_F(CommandLine, AHeadlessRunPrintsTheSameLinesEveryTime) {
    const Outcome first = Firecity("--headless --scene GameMenu --frames 120 --seed 1");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("[frame 0] scene GameMenu"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("HUD/lvltext: \"Mission: 1\""), std::string::npos) << first.output;
    // A fresh store again, as on a first start.
    std::filesystem::remove_all(data_.path());
    std::filesystem::create_directories(data_.path());
    const Outcome again = Firecity("--headless --scene GameMenu --frames 120 --seed 1");
    EXPECT_EQ(again.output, first.output);
}

TEST_F(CommandLine, AScreenshotThatCannotBeWrittenFails) {
    const Outcome bad = Firecity("--headless --scene GameMenu --frames 2 --screenshot /proc/firecity-shot.png");
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_NE(bad.output.find("could not write the screenshot"), std::string::npos) << bad.output;

    const std::filesystem::path shot = data_.path() / "pictures" / "shot.png";
    const Outcome good = Firecity("--headless --scene GameMenu --frames 2 --screenshot '" + shot.string() + "'");
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
