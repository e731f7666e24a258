// Stores the game did not write itself: values of the wrong type or beyond
// range, a file or folder that cannot be written, a newer game's store.
// Each is read as far as it can be, said once in the log, and left as found.
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/temp_dir.h"

namespace fc {
namespace {
namespace fs = std::filesystem;
using test::TempDir;

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps the bytes as they are, since callers compare whole files for equality.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied and the connection closed before the result is asserted, because a
    // failed ASSERT returns from this helper at once. It leaves the helper only; the calling test
    // goes on.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The storage class and text of a row as the file holds it.
std::string RawRow(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    // This answer also stands when the file cannot be opened or the query cannot be prepared.
    std::string row = "absent";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // typeof tells apart values that print alike, and quote writes the value as an SQL
        // literal. The number 3 comes back as "integer 3", while the text 3 would be "text '3'".
        if (sqlite3_prepare_v2(db, "SELECT typeof(value), quote(value) FROM prefs WHERE key = ?1", -1, &s, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW)
                row = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + " " +
                      reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        }
        sqlite3_finalize(s);
    }
    // SQLite can hand out a connection even when opening fails, so it is closed on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return row;
}

// Both getters get 7 as their default, so a 7 in the expected column means the stored value was
// unusable. Widening to double is exact for int and float, which lets one column serve both.
double Read(const PrefStore& store, const char* key, bool asFloat) {
    return asFloat ? static_cast<double>(store.GetFloat(key, 7.0f)) : static_cast<double>(store.GetInt(key, 7));
}

TEST(PrefStoreOddValues, ReadWhatTheyCanSayItOnceAndLeaveTheFileAsItIs) {
    struct Case {
        const char* what;
        int type;          // 0 int key, 1 float key, as the row says
        // Pasted into the INSERT unquoted, so text values bring their own quotes and a bare NULL
        // or x'00' keeps its SQL meaning.
        const char* sql;   // the value as SQL
        bool readAsFloat;  // which getter the game uses
        double expected;   // what it gets (reader's default 7)
        const char* said;  // in the log line, after the key
    };
    const double intMax = std::numeric_limits<int>::max();
    const double floatMax = std::numeric_limits<float>::max();
    const Case cases[] = {
        {"text", 0, "'abc'", false, 7, "holds the text 'abc', not a number; using 7, the default"},
        {"a number as text", 0, "' 42 '", false, 42, "holds the text ' 42 '; using 42"},
        {"a real number in an int key", 0, "12.7", false, 12, "holds the real number 12.7 in an int key; using 12"},
        {"null in an int key", 0, "NULL", false, 7, "holds NULL; using 7, the default"},
        {"a blob", 0, "x'0102'", false, 7, "holds a blob of 2 bytes; using 7, the default"},
        {"beyond 32 bits", 0, "99999999999", false, intMax,
         "holds 99999999999, beyond the 32-bit range; using 2147483647"},
        {"below 32 bits", 0, "-99999999999", false, -2147483648.0, "beyond the 32-bit range; using -2147483648"},
        {"a float as text", 1, "'2.5'", true, 2.5, "holds the text '2.5'; using 2.5"},
        {"beyond the float range", 1, "1e300", true, floatMax, "holds 1e+300, beyond the float range"},
        {"a blob in a float key", 1, "x'00'", true, 7, "holds a blob of 1 bytes; using 7, the default"},
        {"a whole number in a float key", 1, "5", true, 5, "holds the whole number 5 in a float key; using 5"},
        {"text that is not a finite number", 1, "'nan'", true, 7, "holds the text 'nan', not a number"},
    };
    const TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite3";
    { PrefStore(file).SetInt("score", 1); }
    // The rows go in through plain SQL because SetInt and SetFloat could not produce such
    // mismatches. The description doubles as the key, and the type column says 0 or 1 whatever the
    // value really is. The store made above is closed by now and has left the table behind.
    for (const Case& c : cases)
        RunSql(file, std::string("INSERT INTO prefs VALUES('") + c.what + "', " + std::to_string(c.type) + ", " +
                         c.sql + ")");
    std::map<std::string, std::string> before;
    for (const Case& c : cases) before[c.what] = RawRow(file, c.what);
    {
        PrefStore store(file);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A new capture for each case, made after the store was opened, so the count of one
            // belongs to this key's first read.
            LogCapture log;
            const double got = Read(store, c.what, c.readAsFloat);
            EXPECT_EQ(got, c.expected);
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
            EXPECT_NE(log.entries()[0].text.find(std::string("\"") + c.what + "\""), std::string::npos);
            EXPECT_NE(log.entries()[0].text.find(c.said), std::string::npos) << log.entries()[0].text;
            // Once per key: the score is read every few frames.
            const double again = Read(store, c.what, c.readAsFloat);
            EXPECT_EQ(again, c.expected);
            EXPECT_EQ(log.entries().size(), 1u);
            EXPECT_TRUE(store.HasKey(c.what));
        }
        // The control: a well-formed key in the same file is read without a word.
        LogCapture log;
        EXPECT_EQ(store.GetInt("score"), 1);
        EXPECT_TRUE(log.entries().empty());
    }
    // Checked after the store has closed, so a repair delayed until closing would show up here
    // too.
    for (const Case& c : cases) EXPECT_EQ(RawRow(file, c.what), before[c.what]) << c.what;

    // The game writing such a key replaces it with what the game means.
    PrefStore store(file);
    store.SetInt("text", 3);
    EXPECT_EQ(RawRow(file, "text"), "integer 3");
}

// Runs body in a child process that may not write what its owner made
// read-only: as root, the child becomes nobody, whom file modes do bind.
int AsAnotherUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: once the user id is given up, the process may no longer change its
        // groups. Exit code 90 marks a failed switch, apart from the codes the body returns.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        // _exit keeps the child from running on into the rest of the test or the parent's exit
        // handlers.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A normal exit gives the body's own code; death by a signal gives 100 plus its number, so
    // signal 11 reads as 111.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Leaves the -wal and -shm files a killed game leaves.
void WriteAndDie(const fs::path& file, int score) {
    const pid_t child = fork();
    if (child == 0) {
        Debug::SetEcho(false);
        auto* store = new PrefStore(file);  // never closed: the process dies with its log unfolded
        store->SetInt("score", score);
        // Zero only if nothing is pending, so the caller knows the score reached the file before
        // the process ended.
        _exit(store->pendingCount() == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(PrefStoreReadOnly, AStoreThatCannotBeWrittenIsPlayedFromAndSaysProgressWillNotBeSaved) {
    struct Case {
        const char* what;
        bool folderReadOnly;
        bool killedBefore;  // the last run left its write-ahead log
    };
    const Case cases[] = {
        {"read-only file in a writable folder", false, false},
        {"read-only folder, closed cleanly", true, false},
        {"read-only folder, log left by a killed run", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir folder;
        const fs::path file = folder.path() / "prefs.sqlite3";
        {
            PrefStore store(file);
            store.SetInt("score", 1234);
            store.SetFloat("Svalue00", 0.5f);
        }
        if (c.killedBefore) WriteAndDie(file, 4321);
        // The killed run overwrote only the score, so Svalue00 is 0.5 in each case.
        const int expected = c.killedBefore ? 4321 : 1234;
        for (const auto& entry : fs::directory_iterator(folder.path())) chmod(entry.path().c_str(), 0444);
        // Mode 0555 still allows listing and entering the folder but not creating files in it,
        // such as SQLite's side files. Mode 0777 lets the child's other user create them.
        chmod(folder.path().c_str(), c.folderReadOnly ? 0555 : 0777);
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            files[entry.path().filename()] = ReadFile(entry.path());

        const int result = AsAnotherUser([&] {
            // Created before the store, because the single warning is expected from opening it.
            // The return codes 10 to 14 tell the parent which check failed, since the child does
            // not report through the test framework.
            LogCapture log;
            PrefStore store(file);
            if (!store.ok() || !store.readOnly()) return 10;
            if (log.entries().size() != 1 || !log.Contains("will not be saved")) return 11;
            if (store.GetInt("score") != expected || store.GetFloat("Svalue00") != 0.5f) return 12;
            // These values live in memory for this run: they must read back here, yet be gone when
            // the owner reopens the file below.
            store.SetInt("score", 5);
            store.SetInt("tutor", 0);
            if (store.GetInt("score") != 5 || store.GetInt("tutor", 1) != 0) return 13;
            if (log.entries().size() != 1) return 14;  // no line per write
            return 0;
        });
        EXPECT_EQ(result, 0);
        // Write access to the folder comes back first, for the reopening below.
        chmod(folder.path().c_str(), 0700);
        std::map<std::string, std::string> after;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            after[entry.path().filename()] = ReadFile(entry.path());
        // Looks only at files that existed before. One that has vanished reads as empty here and
        // so differs from any earlier content.
        for (const auto& [name, bytes] : files) EXPECT_TRUE(after[name] == bytes) << name << " changed";
        // The owner, writing again, finds everything as it was.
        for (const auto& entry : fs::directory_iterator(folder.path())) chmod(entry.path().c_str(), 0644);
        const PrefStore store(file);
        EXPECT_FALSE(store.readOnly());
        EXPECT_EQ(store.GetInt("score"), expected);
        EXPECT_FALSE(store.HasKey("tutor"));
    }
}

TEST(PrefStoreNewer, ANewerGamesStoreIsLeftUntouchedAndPlayStartsFreshInMemory) {
    const TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite3";
    { PrefStore(file).SetInt("score", 900); }
    // The version number is what marks the store as newer; the extra table stands for a layout
    // this game does not know.
    RunSql(file, "PRAGMA user_version = 2; CREATE TABLE settings(name TEXT);");
    const std::string original = ReadFile(file);
    {
        LogCapture log;
        PrefStore store(file);
        EXPECT_TRUE(store.newer());
        EXPECT_FALSE(store.ok());
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(log.Contains("newer version"));
        EXPECT_TRUE(log.Contains("left untouched"));
        // The 900 in the file is not used, even though the prefs table is still there: play starts
        // from the defaults.
        EXPECT_EQ(store.GetInt("score"), 0);
        store.SetInt("score", 40);
        EXPECT_EQ(store.GetInt("score"), 40);
        EXPECT_EQ(log.entries().size(), 1u);
    }
    EXPECT_TRUE(ReadFile(file) == original);
    // A count of one rules out a copy set aside as well as leftover -wal or -shm files.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1u) << "nothing moved aside, nothing beside it";
}

}  // namespace
}  // namespace fc
