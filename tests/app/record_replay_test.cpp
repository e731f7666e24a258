// Recorded input: a run recorded with --record plays again with --replay to
// the same printed lines and the same stored progress; a record that does not
// fit says so and exits with status 2; a cut or damaged one ends the replay
// where it breaks, with a message and status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/app/game_process.h"

namespace {
namespace fs = std::filesystem;
using fc::test::GameProcess;
using fc::test::Outcome;
using fc::test::Quote;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Any earlier content is dropped. The stream is a temporary that closes at the end of the
// statement, so the bytes are in the file before the game is started on it.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Every key of a store with its value, as text.
std::map<std::string, std::string> Progress(const fs::path& folder) {
    fc::Debug::SetEcho(false);
    const fc::PrefStore store(folder / "prefs.sqlite3");
    std::map<std::string, std::string> out;
    // Ints and floats print differently, so a key that changed type shows up as a difference: 5
    // becomes "5" as an int and "5.000000" as a float. Floats are compared to six decimals only.
    for (const auto& e : store.Entries())
        out[e.key] = e.value.type == fc::PrefStore::Value::Type::Int ? std::to_string(e.value.intValue)
                                                                     : std::to_string(e.value.floatValue);
    return out;
}

class RecordReplay : public GameProcess {
protected:
    // The game with its stdout alone; its progress in folder.
    Outcome Run(const std::string& flags, const fs::path& folder) {
        // Stdout is kept apart from stderr so that the printed lines of two runs can be compared
        // exactly. The shell empties the err file at each run, so Err() speaks of the latest run
        // only. The flags go in unquoted to split into words, which is why callers quote their
        // paths.
        return fc::test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + Quote(game_.string()) + " --data-dir " +
                                    Quote(folder.string()) + " " + flags + " 2>" + Quote((data() / "err").string()));
    }
    std::string Err() { return ReadFile(data() / "err"); }
    // The base class, and the temporary folder with it, is constructed before this initializer
    // runs, so data() is ready here.
    fs::path record = data() / "run.rec";
};

TEST_F(RecordReplay, AnAutopilotRunReplaysToTheSameLinesAndTheSameProgress) {
    // Progress the run starts from, which the record must carry.
    { fc::PrefStore(data() / "played" / "prefs.sqlite3").SetInt("score", 360); }
    const Outcome played =
        Run("--headless --autoplay --scene GameMenu --frames 6000 --seed 7 --record " + Quote(record.string()),
            data() / "played");
    ASSERT_EQ(played.status, 0) << Err();
    EXPECT_NE(played.output.find("autopilot: "), std::string::npos) << "the autopilot said nothing to replay";
    EXPECT_NE(played.output.find("Score: 360"), std::string::npos);

    // Scene, frame count and seed are not given, so they have to come from the record. The folder
    // is a new one, so the starting score of 360 can reach the replay only through the record too.
    const Outcome again = Run("--headless --replay " + Quote(record.string()), data() / "replayed");
    ASSERT_EQ(again.status, 0) << Err();
    EXPECT_EQ(again.output, played.output);
    EXPECT_EQ(Progress(data() / "replayed"), Progress(data() / "played"));

    // A replay never plays over progress it did not start from.
    const Outcome over = Run("--headless --replay " + Quote(record.string()), data() / "played");
    EXPECT_EQ(over.status, 2);
    EXPECT_NE(Err().find("already holds progress"), std::string::npos) << Err();
}

TEST_F(RecordReplay, RecordsThatDoNotFitOrBreakSaySoAndNeverCrash) {
    const Outcome played =
        Run("--headless --autoplay --scene GameMenu --frames 400 --seed 7 --record " + Quote(record.string()),
            data() / "played");
    ASSERT_EQ(played.status, 0) << Err();
    const std::string good = ReadFile(record);
    std::istringstream lines(good);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    // The cases below index this list up to 250; a shorter record stops the test here instead of
    // reading past the end.
    ASSERT_GT(all.size(), 300u);
    const auto join = [](const std::vector<std::string>& v, size_t from, size_t to) {
        std::string out;
        for (size_t i = from; i < to && i < v.size(); ++i) out += v[i] + "\n";
        return out;
    };
    std::vector<std::string> damaged = all;
    damaged[250] = "U set axis/Vertical/autopilot sideways";

    struct Case {
        const char* what;
        std::string bytes;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"a later format", "firecity-input 2\n" + join(all, 1, all.size()), 2,
         "it is a record of format 2; this game plays format 1"},
        {"not a record", "PNG\x89 not a record at all\n", 2, "it is not a Fire City input record"},
        {"an empty file", "", 2, "it is empty"},
        {"a scene that no longer exists",
         [&] {
             std::string s = good;
             s.replace(s.find("scene GameMenu"), 14, "scene Atlantis");
             return s;
         }(),
         2, "starts in the scene 'Atlantis', which this game does not have"},
        {"a header cut off", join(all, 0, 3), 2, "its header is cut off"},
        {"cut off in the middle", join(all, 0, 200) + all[200].substr(0, 5), 1,
         "without its end mark (the file is cut off); the replay ends at frame"},
        {"a damaged line", join(damaged, 0, damaged.size()), 1, "breaks at line 251"},
        {"a line of noise", join(all, 0, 120) + std::string("\x01\x02\xff garbage\n") + join(all, 120, all.size()), 1,
         "breaks at line 121"},
        {"a frame missing", join(all, 0, 100) + join(all, 140, all.size()), 1, "the replay ends at frame"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = data() / ("case" + std::to_string(n) + ".rec");
        WriteFile(file, c.bytes);
        // The counter moves on only once this folder is named, so a case's file and folder share a
        // number, and each replay starts without progress, which it would otherwise refuse.
        const Outcome run = Run("--headless --replay " + Quote(file.string()), data() / ("case" + std::to_string(n++)));
        EXPECT_EQ(run.status, c.status) << Err();
        EXPECT_NE(Err().find(c.said), std::string::npos) << Err();
        if (c.status == 1) {
            // What the record held up to the break played as it was recorded.
            const std::string head = run.output.substr(0, std::min(run.output.size(), std::size_t{300}));
            // Searching back from position 0 can match only at the very start, so this asks
            // whether the recorded output begins with the head, at most 300 bytes long.
            EXPECT_EQ(played.output.rfind(head, 0), 0u) << run.output;
        }
    }
}

TEST_F(RecordReplay, AReplayTakesNoFlagsItsRecordAlreadyHolds) {
    WriteFile(record, "firecity-input 1\nseed 1\nscene GameMenu\nstart\nend 0\n");
    for (const char* extra : {"--autoplay", "--seed 3", "--scene MainMenu", "--record other.rec"}) {
        SCOPED_TRACE(extra);
        const Outcome run = Run("--headless --replay " + Quote(record.string()) + " " + extra, data() / "x");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(Err().find("cannot go with --replay"), std::string::npos) << Err();
    }
    // The same record without an extra flag plays its zero frames and succeeds, which shows that
    // the refusals above came from the flags and not from the record.
    const Outcome empty = Run("--headless --replay " + Quote(record.string()), data() / "y");
    EXPECT_EQ(empty.status, 0) << Err();
    const Outcome missing = Run("--headless --replay " + Quote((data() / "nothing.rec").string()), data() / "z");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(Err().find("cannot read"), std::string::npos) << Err();
}

}  // namespace
