// A game played in the window (under a virtual X server) and recorded plays
// again headless from its record: whole, with the frame times the window
// took, to the same stored progress, and the same way every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// The shell looks the name up and its exit status alone decides, with output thrown away. The name
// is put into the command unquoted, so it must be one plain word.
bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// A file that cannot be opened gives an empty string, so a missing record shows up as failed
// searches in the text, not as an exception.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Values become text so that two stores compare as plain maps. std::to_string keeps six decimals,
// so floats that differ only beyond the sixth count as equal.
std::map<std::string, std::string> Progress(const fs::path& folder) {
    const fc::PrefStore store(folder / "prefs.sqlite3");
    std::map<std::string, std::string> out;
    for (const auto& e : store.Entries())
        out[e.key] = e.value.type == fc::PrefStore::Value::Type::Int ? std::to_string(e.value.intValue)
                                                                     : std::to_string(e.value.floatValue);
    return out;
}

TEST(WindowRecord, AWindowGameReplaysHeadlessToTheSameProgress) {
    if (!OnPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (Debian packages xvfb and xauth); no window test";
    const char* binDir = std::getenv("FC_TEST_BIN_DIR");
    ASSERT_NE(binDir, nullptr) << "FC_TEST_BIN_DIR names the build folder";
    const std::string game = (fs::path(binDir) / "app" / "firecity").string();
    fc::test::TempDir dir;
    const fs::path record = dir.path() / "window.rec";
    // Software drawing is slow: a short drive is enough to show the record holds it.
    const std::string window =
        "xvfb-run -a -s '-screen 0 1024x768x24' env LIBGL_ALWAYS_SOFTWARE=1 "
        "ASAN_OPTIONS=detect_leaks=0 '" +
        game + "' --scene GameMenu --autoplay --mute --frames 60 --width 800 --height 450 " + "--data-dir '" +
        (dir.path() / "window").string() + "' --record '" + record.string() + "' > '" +
        (dir.path() / "window.txt").string() + "' 2>&1";
    // Fatal, because everything below reads the record this run writes. Both output streams went
    // to window.txt, which is shown on failure.
    ASSERT_EQ(std::system(window.c_str()), 0) << ReadFile(dir.path() / "window.txt");

    const std::string text = ReadFile(record);
    EXPECT_NE(text.find("screen 800 450 0"), std::string::npos);
    // The newlines on both sides make this match a whole line, and 60 is the count passed with
    // --frames.
    EXPECT_NE(text.find("\nend 60\n"), std::string::npos) << "the record is whole";
    std::set<std::string> frameTimes;
    std::istringstream lines(text);
    // The text after the last space is kept, so a line "frame 7 0.021" would add "0.021". A fixed
    // step would leave one entry in the set.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("frame ", 0) == 0) frameTimes.insert(line.substr(line.rfind(' ') + 1));
    EXPECT_GT(frameTimes.size(), 1u) << "the window's own frame times are kept";

    std::string replays[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path folder = dir.path() / ("replay" + std::to_string(i));
        // DISPLAY is removed so the replay cannot lean on an X server, and each run has its own
        // data folder so the second does not start from the first one's progress.
        const std::string headless = "env -u DISPLAY '" + game + "' --headless --replay '" + record.string() +
                                     "' --data-dir '" + folder.string() + "' 2>&1";
        FILE* pipe = popen(headless.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        // Reads until the pipe is empty before pclose waits for the exit status; a child facing a
        // full, unread pipe would block.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) replays[i].append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << replays[i];
        EXPECT_EQ(replays[i].find("the replay ends at frame"), std::string::npos) << replays[i];
    }
    EXPECT_EQ(replays[0], replays[1]);
    // The same progress as the window game left.
    EXPECT_EQ(Progress(dir.path() / "replay0"), Progress(dir.path() / "window"));
}

}  // namespace
