// The game on stores it did not write as it would: money at the int limit,
// upgrade levels and missions outside what play can use, a store that cannot
// be written, a newer game's store, a data folder that is a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/app/game_process.h"

namespace {
namespace fs = std::filesystem;
using fc::test::GameProcess;
using fc::test::Outcome;
using SavedProgress = GameProcess;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Has(const Outcome& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

TEST_F(SavedProgress, MoneyAtTheIntLimitStaysThereInsteadOfWrapping) {
    { fc::PrefStore(data() / "prefs.sqlite3").SetInt("score", 2147483600); }
    // Long enough for the autopilot's first win with some room to spare.
    const Outcome run = Firecity("--headless --autoplay --scene GameMenu --frames 9000 --seed 7");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "autopilot: mission 1 won, score 2147483647")) << run.output;
    EXPECT_FALSE(Has(run, "HUD/scoretext: \"Score: 0\""));
    // Touching traffic after the win costs five a time, taken from the limit (a
    // later win, saturating again, starts the count afresh).
    int penalties = 0;
    const size_t won = run.output.rfind(" won, score 2147483647");
    for (size_t at = run.output.find("autopilot: penalty -5", won); won != std::string::npos && at != std::string::npos;
         at = run.output.find("autopilot: penalty -5", at + 1))
        ++penalties;
    EXPECT_EQ(fc::PrefStore(data() / "prefs.sqlite3").GetInt("score"), 2147483647 - 5 * penalties);
}

TEST_F(SavedProgress, UpgradesAndMissionsOutsidePlayAreClampedForPlayAndKeptInTheStore) {
    {
        fc::PrefStore store(data() / "prefs.sqlite3");
        store.SetInt("lvl0", -100);
        store.SetInt("lvl1", 2147483647);
        store.SetInt("lvl2", -100);
        store.SetInt("LevelCurrent0", -5);
    }
    const Outcome run = Firecity("--headless --autoplay --scene GameMenu --frames 900 --seed 7");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "prefs: \"lvl0\" holds -100, outside the playable range 0 to 15; playing with 0"))
        << run.output;
    EXPECT_TRUE(Has(run, "prefs: \"lvl1\" holds 2147483647, outside the playable range 0 to 15; playing with 15"));
    EXPECT_TRUE(Has(run, "prefs: \"LevelCurrent0\" holds -5, outside the playable range 1 to 1000000; playing with 1"));
    EXPECT_TRUE(Has(run, "HUD/lvltext: \"Mission: 1\""));
    // The mission's clock runs instead of the game ending at its first frame.
    EXPECT_FALSE(Has(run, "GAME OVER")) << run.output;
    EXPECT_TRUE(Has(run, "HUD/timer: \"Time: ")) << run.output;
    const fc::PrefStore store(data() / "prefs.sqlite3");
    EXPECT_EQ(store.GetInt("lvl0"), -100);
    EXPECT_EQ(store.GetInt("lvl1"), 2147483647);
    EXPECT_EQ(store.GetInt("LevelCurrent0"), -5);
}

TEST_F(SavedProgress, AReadOnlyStoreIsPlayedFromAndANewerOneIsLeftUntouched) {
    struct Case {
        const char* what;
        int format;              // the store's format version
        bool readOnly;           // file and folder
        const char* shownScore;  // what the HUD shows
        const char* said;
    };
    const Case cases[] = {
        {"read-only", 1, true, "\"Score: 360\"",
         "cannot be written; playing from the progress in it, but progress "
         "of this run will not be saved"},
        {"newer", 2, false, "\"Score: 0\"",
         "was written by a newer version of the game (store format 2, this "
         "game knows 1); it is left untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = data() / c.what;
        const fs::path file = folder / "prefs.sqlite3";
        { fc::PrefStore(file).SetInt("score", 360); }
        if (c.format != 1) {
            // What a later game would leave: its own mark, a higher format.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(60);
            const char version[4] = {0, 0, 0, static_cast<char>(c.format)};
            f.write(version, 4);
        }
        const std::string original = ReadFile(file);
        // Root writes whatever the modes say, so the game runs as nobody, from
        // a copy that nobody can reach wherever the build folder is.
        fs::path game = game_;
        std::string asUser;
        if (c.readOnly && geteuid() == 0) {
            game = data() / "firecity";
            fs::copy_file(game_, game, fs::copy_options::overwrite_existing);
            asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        }
        if (c.readOnly) {
            chmod(file.c_str(), 0444);
            chmod(data().c_str(), 0755);
            chmod(folder.c_str(), 0555);
        }
        const Outcome run = fc::test::RunCommand(
            "env -u DISPLAY -u WAYLAND_DISPLAY " + asUser + fc::test::Quote(game.string()) + " --data-dir " +
            fc::test::Quote(folder.string()) + " --headless --scene GameMenu --frames 5 2>&1");
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(Has(run, std::string("HUD/scoretext: ") + c.shownScore)) << run.output;
        EXPECT_TRUE(Has(run, c.said)) << run.output;
        EXPECT_TRUE(ReadFile(file) == original) << "the store changed";
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "prefs.sqlite3" || name.rfind("prefs.sqlite3", 0) != 0) << name << " beside the store";
        }
    }
}

// A disk too full for the store's log: the store stays where it is, whole,
// and the game plays from the progress in it.
TEST_F(SavedProgress, AFullDiskLeavesTheStoreAsItWasAndPlayGoesOnFromIt) {
    { fc::PrefStore(data() / "prefs.sqlite3").SetInt("score", 360); }
    const std::string original = ReadFile(data() / "prefs.sqlite3");
    // No file of the run may grow past 8 KiB, and growing one fails instead of killing the game.
    const Outcome run = fc::test::RunCommand(
        "sh -c \"trap '' XFSZ; ulimit -f 16; exec env -u DISPLAY " + fc::test::Quote(game_.string()) + " --data-dir " +
        fc::test::Quote(data().string()) + " --headless --autoplay --scene GameMenu --frames 600\" 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "cannot be written")) << run.output;
    EXPECT_TRUE(Has(run, "progress of this run will not be saved")) << run.output;
    EXPECT_TRUE(Has(run, "HUD/scoretext: \"Score: 360\"")) << run.output;
    EXPECT_TRUE(ReadFile(data() / "prefs.sqlite3") == original) << "the store changed";
    for (const auto& entry : fs::directory_iterator(data()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
}

TEST_F(SavedProgress, ADataFolderThatIsAFileIsAWrongFlag) {
    const fs::path blocker = data() / "blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    const Outcome run = fc::test::RunCommand(fc::test::Quote(game_.string()) + " --headless --data-dir " +
                                             fc::test::Quote(blocker.string()) + " 2>&1");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(Has(run, "is a file, not a folder")) << run.output;
    EXPECT_EQ(ReadFile(blocker), "a file where the folder should be");
}

}  // namespace
