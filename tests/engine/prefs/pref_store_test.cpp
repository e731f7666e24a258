/*
 * Tests PrefStore directly on real files: exact round trips, conversion between int and float,
 * unusual keys, damaged files, and writes or opens that fail. Most tests write through one store,
 * let its scope close it, and open a second on the same path, so that the values must come from
 * disk. Helpers reach the same file by plain file access or a separate SQLite connection, to
 * damage it, inspect it or lock it. LogCapture objects count the messages, since a problem is to
 * be reported once and not per call. The order of closing, copying and reopening matters, because
 * recent writes may sit in the write-ahead log beside the main file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/temp_dir.h"

namespace fc {
namespace {
namespace fs = std::filesystem;
using test::TempDir;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content; the stream's destructor flushes and closes the file before the
// helper returns.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of the test's own.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Finds the files a store has set aside, leaving out the copied logs so that one damaged store
// counts once. Directory order is unspecified, so callers with several results must not rely on
// it.
std::vector<fs::path> DamagedCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

// Plain comparison would be too weak here: -0.0f == 0.0f is true although the bits differ.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

class PrefStoreTest : public ::testing::Test {
protected:
    TempDir folder;
    // Built from folder, so it has to be declared after it.
    fs::path file = folder.path() / "prefs.sqlite3";
};

TEST_F(PrefStoreTest, AbsentKeysGiveTheReadersDefault) {
    PrefStore store(file);
    ASSERT_TRUE(store.ok());
    EXPECT_FALSE(store.HasKey("score"));
    EXPECT_EQ(store.GetInt("score"), 0);
    EXPECT_EQ(store.GetInt("tutor", 1), 1);
    EXPECT_EQ(store.GetInt("Location", -7), -7);
    EXPECT_EQ(store.GetFloat("Svalue12"), 0.0f);
    EXPECT_EQ(store.GetFloat("Svalue12", 2.5f), 2.5f);
    // Reading never creates a key.
    EXPECT_FALSE(store.HasKey("score"));
}

struct IntCase {
    const char* name;
    int value;
};

TEST_F(PrefStoreTest, IntsSurviveCloseAndReopenExactly) {
    const std::vector<IntCase> cases = {
        {"zero", 0},
        {"one", 1},
        {"negative", -1},
        {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()},
        {"big", 123456789},
    };
    {
        PrefStore store(file);
        for (const auto& c : cases) store.SetInt(c.name, c.value);
        for (const auto& c : cases) {
            EXPECT_TRUE(store.HasKey(c.name)) << c.name;
            // The default 42 is not among the stored values, so a lost key cannot pass for a
            // correct read.
            EXPECT_EQ(store.GetInt(c.name, 42), c.value) << c.name;
        }
    }
    // The first store was closed at the end of the scope above, so these values come from the
    // file.
    const PrefStore reopened(file);
    for (const auto& c : cases) {
        EXPECT_TRUE(reopened.HasKey(c.name)) << c.name;
        EXPECT_EQ(reopened.GetInt(c.name, 42), c.value) << c.name;
    }
}

struct FloatCase {
    const char* name;
    float value;
};

TEST_F(PrefStoreTest, FloatsSurviveCloseAndReopenBitForBit) {
    const std::vector<FloatCase> cases = {
        {"tenth", 0.1f},
        {"negative", -1234.5678f},
        {"max", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"tiniest", std::numeric_limits<float>::denorm_min()},
        {"negativeZero", -0.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minusInfinity", -std::numeric_limits<float>::infinity()},
    };
    {
        PrefStore store(file);
        for (const auto& c : cases) store.SetFloat(c.name, c.value);
        // NaN is kept out of the table because only its being NaN is checked, not its exact bits.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        for (const auto& c : cases) EXPECT_TRUE(SameBits(store.GetFloat(c.name, 42.0f), c.value)) << c.name;
    }
    const PrefStore reopened(file);
    for (const auto& c : cases) {
        EXPECT_TRUE(reopened.HasKey(c.name)) << c.name;
        EXPECT_TRUE(SameBits(reopened.GetFloat(c.name, 42.0f), c.value))
            << c.name << " read back as " << reopened.GetFloat(c.name, 42.0f);
    }
    EXPECT_TRUE(reopened.HasKey("nan"));
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan", 42.0f)));
    EXPECT_EQ(reopened.pendingCount(), 0u);
}

// Covers both changes of type, int to float and float to int. The later write has to replace the
// type along with the value, or the reopened store would convert from the wrong one.
TEST_F(PrefStoreTest, TheLastWriteWinsAndSetsTheKeysType) {
    {
        PrefStore store(file);
        store.SetInt("score", 100);
        store.SetInt("score", 250);
        store.SetInt("Svalue10", 3);
        store.SetFloat("Svalue10", 0.75f);
        store.SetFloat("lvl0", 2.5f);
        store.SetInt("lvl0", 4);
    }
    const PrefStore store(file);
    EXPECT_EQ(store.GetInt("score"), 250);
    EXPECT_EQ(store.GetFloat("Svalue10"), 0.75f);
    EXPECT_EQ(store.GetInt("Svalue10", 9), 0);  // 0.75 truncates to 0, not the default
    EXPECT_EQ(store.GetInt("lvl0"), 4);
    EXPECT_EQ(store.GetFloat("lvl0"), 4.0f);
}

struct CrossReadCase {
    const char* what;
    // Chooses which of the next two fields is stored; the other is ignored.
    bool storeFloat;
    int intValue;
    float floatValue;
    int expectInt;      // GetInt(key, 77)
    float expectFloat;  // GetFloat(key, 77.0f)
};

TEST_F(PrefStoreTest, ReadingAKeyWithTheOtherTypeConverts) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int intMax = std::numeric_limits<int>::max();
    const int intMin = std::numeric_limits<int>::min();
    // Floats lose their fraction toward zero and are clamped to the int range: 2147483648.0f is
    // one above the largest int and reads as 2147483647, while -2147483648.0f just fits. In the
    // other direction 16777217 is 2^24 + 1, which a float cannot hold, so it reads as 16777216.
    const std::vector<CrossReadCase> cases = {
        {"int as float", false, 7, 0, 7, 7.0f},
        {"negative int as float", false, -3, 0, -3, -3.0f},
        {"int beyond float precision", false, 16777217, 0, 16777217, 16777216.0f},
        {"float truncates toward zero", true, 0, 2.75f, 2, 2.75f},
        {"negative float truncates toward zero", true, 0, -2.75f, -2, -2.75f},
        {"float above int range", true, 0, 1e10f, intMax, 1e10f},
        {"float below int range", true, 0, -1e10f, intMin, -1e10f},
        {"float exactly 2^31", true, 0, 2147483648.0f, intMax, 2147483648.0f},
        {"float exactly -2^31", true, 0, -2147483648.0f, intMin, -2147483648.0f},
        {"infinity", true, 0, inf, intMax, inf},
        {"nan reads the default", true, 0, nan, 77, nan},
    };
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass writes; the second reads what the file kept.
        PrefStore store(file);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const auto& c = cases[i];
            // Keys are numbered by position, so both passes address the same rows.
            const std::string key = "k" + std::to_string(i);
            if (pass == 0) {
                if (c.storeFloat) {
                    store.SetFloat(key, c.floatValue);
                } else {
                    store.SetInt(key, c.intValue);
                }
            }
            EXPECT_EQ(store.GetInt(key, 77), c.expectInt) << c.what << " pass " << pass;
            const float f = store.GetFloat(key, 77.0f);
            // NaN is not equal to itself, so it needs its own check.
            if (std::isnan(c.expectFloat)) {
                EXPECT_TRUE(std::isnan(f)) << c.what;
            } else {
                EXPECT_EQ(f, c.expectFloat) << c.what << " pass " << pass;
            }
        }
    }
}

TEST_F(PrefStoreTest, KeysAreJustTextWhateverTheyContain) {
    // Besides SQL fragments and wildcards, the list has keys that differ only in case, and one
    // with a zero byte inside, which must not be cut short to the separate key "a".
    const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "Robert'); DELETE FROM prefs WHERE ('1'='1",
        "?1",
        "%",
        "_",
        "*",
        "key with spaces",
        "Ключ",
        "",
        std::string("a\0b", 3),
        "a",
        "Score",
        "score",
        "SCORE",
        std::string(10000, 'x'),
    };
    {
        PrefStore store(file);
        // Each key gets its own number, so two keys falling together would show: "?1" at index 3
        // holds 103, for example. Starting at 100 keeps the numbers away from the default 0.
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
        EXPECT_EQ(store.pendingCount(), 0u);
    }
    const PrefStore store(file);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(store.HasKey(keys[i])) << "key #" << i;
        EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100) << "key #" << i;
    }
    // The text after the zero byte is not a key of its own, and a trailing space makes a different
    // key.
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("Score "));
}

// Ways a file at the store's place can be unusable.
struct DamageCase {
    const char* what;
    void (*make)(const fs::path& file);
};

// Comes to 7800 bytes, so the file is rejected for its content and not for being too short to hold
// a database header.
void MakeGarbage(const fs::path& file) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "this is not a database, just some text\n";
    WriteFile(file, text);
}

// A sound SQLite database with no prefs table, so opening it as a database succeeds and the store
// has to look at what it contains.
void MakeForeignDatabase(const fs::path& file) {
    RunSql(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
}

void MakeOwnTableWithoutOurMark(const fs::path& file) {
    RunSql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value) WITHOUT ROWID;");
}

// A real store whose pages were overwritten in the middle.
void MakeDamagedPages(const fs::path& file) {
    {
        PrefStore store(file);
        for (int i = 0; i < 3000; ++i) store.SetInt("key number " + std::to_string(i), i);
    }
    std::string bytes = ReadFile(file);
    // The overwriting below reaches up to byte 24576, so the file must be longer than that; 32768
    // leaves a margin.
    ASSERT_GT(bytes.size(), 8u * 4096u);
    // Overwrites bytes 8192 to 24575, four blocks of 4096. The start of the file, with SQLite's
    // header, stays intact, so the damage lies deeper than a check of the header can see.
    for (std::size_t i = 2 * 4096; i < 6 * 4096; ++i) bytes[i] = static_cast<char>(0x5A);
    WriteFile(file, bytes);
}

void MakeTruncated(const fs::path& file) {
    {
        PrefStore store(file);
        for (int i = 0; i < 3000; ++i) store.SetInt("key number " + std::to_string(i), i);
    }
    const std::string bytes = ReadFile(file);
    WriteFile(file, bytes.substr(0, bytes.size() / 2));
}

void MakeHeaderOnly(const fs::path& file) {
    // The explicit length keeps the zero byte that ends SQLite's signature. With "rest" the file
    // has 20 bytes, fewer than the 100 of a full header.
    WriteFile(file, std::string("SQLite format 3\0", 16) + "rest");
}

TEST_F(PrefStoreTest, AnUnusableFileIsSetAsideOnceAndPlayGoesOnFromDefaults) {
    const std::vector<DamageCase> cases = {
        {"garbage text", MakeGarbage},
        {"someone else's database", MakeForeignDatabase},
        {"a prefs table without our mark", MakeOwnTableWithoutOurMark},
        {"overwritten pages", MakeDamagedPages},
        {"truncated file", MakeTruncated},
        {"a bare header", MakeHeaderOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so copies left by an earlier one are not counted.
        const TempDir caseFolder;
        const fs::path caseFile = caseFolder.path() / "prefs.sqlite3";
        c.make(caseFile);
        // Taken before any store touches the file, to prove later that the copy is the same byte
        // for byte.
        const std::string original = ReadFile(caseFile);
        {
            LogCapture log;
            PrefStore store(caseFile);
            ASSERT_TRUE(store.ok());
            // Looked up right after construction: the file is set aside on opening, not at the
            // first read or write.
            const auto copies = DamagedCopies(caseFolder.path());
            ASSERT_EQ(copies.size(), 1u);
            ASSERT_EQ(log.entries().size(), 1u) << (log.entries().empty() ? "" : log.entries()[0].text);
            EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
            EXPECT_TRUE(log.Contains(caseFile.string()));
            EXPECT_TRUE(log.Contains(copies[0].string()));
            EXPECT_TRUE(ReadFile(copies[0]) == original);

            // The overwritten and truncated stores were filled with this key, so its absence shows
            // that the replacement starts empty.
            EXPECT_FALSE(store.HasKey("key number 1"));
            EXPECT_EQ(store.GetInt("score"), 0);
            EXPECT_EQ(store.GetInt("tutor", 1), 1);
            store.SetInt("score", 500);
            EXPECT_EQ(store.GetInt("score"), 500);
            EXPECT_EQ(log.entries().size(), 1u);
        }
        // The second opening finds the replacement store sound: no message, no further copy, and
        // the 500 still there.
        LogCapture log;
        const PrefStore again(caseFile);
        EXPECT_TRUE(log.entries().empty());
        EXPECT_EQ(again.GetInt("score"), 500);
        EXPECT_EQ(DamagedCopies(caseFolder.path()).size(), 1u);
    }
}

TEST_F(PrefStoreTest, ASecondDamagedFileNeverReplacesTheFirstCopy) {
    WriteFile(file, "first broken file, not a database");
    { const PrefStore store(file); }
    // Overwrites the fresh store that the opening above left in place of the first broken file.
    WriteFile(file, "second broken file, not a database either");
    { const PrefStore store(file); }
    const auto copies = DamagedCopies(folder.path());
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {ReadFile(copies[0]), ReadFile(copies[1])};
    // Sorted by content because the copies are found in no fixed order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "first broken file, not a database");
    EXPECT_EQ(contents[1], "second broken file, not a database either");
}

TEST_F(PrefStoreTest, TheLogOfADamagedFileGoesAsideWithIt) {
    // A store whose last writes are still in its write-ahead log, and whose
    // main file then loses pages that the log does not cover.
    const fs::path walFile(file.string() + "-wal");
    {
        // Closing this store folds its log into the main file, so the 3000 rows are there before
        // the damage is done.
        PrefStore store(file);
        for (int i = 0; i < 3000; ++i) store.SetInt("old" + std::to_string(i), i);
    }
    std::string wal;
    {
        PrefStore store(file);
        store.SetInt("old0", -1);
        // Read while the store is still open, because a clean close would fold the log into the
        // main file and remove it. At this point the log holds the write of -1 to old0.
        wal = ReadFile(walFile);
        std::string bytes = ReadFile(file);
        for (std::size_t i = 8 * 4096; i < 12 * 4096; ++i) bytes[i] = static_cast<char>(0x5A);
        // Written under another name, as the open store is still using the real file. It takes
        // that file's place only after the store has closed.
        WriteFile(file.string() + ".broken", bytes);
    }
    ASSERT_FALSE(wal.empty());
    fs::rename(file.string() + ".broken", file);
    // The log goes back after the rename, giving the pair a killed run could leave: a damaged main
    // file and a log with a newer write.
    WriteFile(walFile, wal);

    LogCapture log;
    PrefStore store(file);
    ASSERT_TRUE(store.ok());
    EXPECT_EQ(log.entries().size(), 1u);
    // old0 was in both the main file and the log. Had the old log stayed beside the new store, its
    // content could have been mixed into it.
    EXPECT_FALSE(store.HasKey("old0"));
    EXPECT_FALSE(store.HasKey("old3"));
    store.SetInt("new", 1);
    const auto copies = DamagedCopies(folder.path());
    ASSERT_EQ(copies.size(), 1u);
    // The log keeps the copy's name plus "-wal", the name under which SQLite looks for it when the
    // copy is opened.
    EXPECT_TRUE(ReadFile(fs::path(copies[0].string() + "-wal")) == wal);

    const PrefStore reopened(file);
    EXPECT_EQ(reopened.GetInt("new"), 1);
    EXPECT_FALSE(reopened.HasKey("old3"));
    EXPECT_EQ(log.entries().size(), 1u);
}

// Holds the write lock of the store's file from a second connection.
class WriteLock {
public:
    explicit WriteLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. The
        // result is kept so that a test can assert the lock was really obtained.
        rc_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteLock() { Release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool held() const { return rc_ == SQLITE_OK; }
    // Can be called more than once: the connection is set to null after closing, so the destructor
    // does nothing after an early release.
    void Release() {
        if (db_ == nullptr) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    // Starts as an error, so held() is true only after the lock statement has succeeded.
    int rc_ = SQLITE_ERROR;
};

TEST_F(PrefStoreTest, AFailedWriteIsKeptInMemoryReportedAndSavedLater) {
    PrefStore store(file);
    store.SetInt("score", 10);
    LogCapture log;
    {
        WriteLock lock(file);
        ASSERT_TRUE(lock.held());
        // Both writes fail on the lock, yet reads must give the new values: score is 20, not the
        // 10 in the file.
        store.SetInt("score", 20);
        store.SetFloat("Svalue00", 0.5f);
        EXPECT_EQ(store.GetInt("score"), 20);
        EXPECT_EQ(store.GetFloat("Svalue00"), 0.5f);
        EXPECT_TRUE(store.HasKey("Svalue00"));
        EXPECT_EQ(store.pendingCount(), 2u);
        // Two failed writes, one message.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(file.string()));
    }
    // The lock is gone, so this write succeeds and takes the two waiting ones along: the pending
    // count falls from 2 to 0 without either being set again.
    store.SetInt("maxkill", 3);
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(store.GetInt("score"), 20);

    const PrefStore reopened(file);
    EXPECT_EQ(reopened.GetInt("score"), 20);
    EXPECT_EQ(reopened.GetFloat("Svalue00"), 0.5f);
    EXPECT_EQ(reopened.GetInt("maxkill"), 3);
}

TEST_F(PrefStoreTest, AStoreThatCannotBeMadeKeepsTheRunsValuesInMemory) {
    WriteFile(folder.path() / "blocker", "a file where the folder should be");
    LogCapture log;
    // The parent path is a regular file, so the folder cannot be created and there is no place for
    // a database.
    PrefStore store(folder.path() / "blocker" / "prefs.sqlite3");
    EXPECT_FALSE(store.ok());
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);

    EXPECT_FALSE(store.HasKey("score"));
    EXPECT_EQ(store.GetInt("tutor", 1), 1);
    store.SetInt("score", 5);
    store.SetFloat("Svalue01", 1.5f);
    EXPECT_TRUE(store.HasKey("score"));
    EXPECT_EQ(store.GetInt("score"), 5);
    EXPECT_EQ(store.GetFloat("Svalue01"), 1.5f);
    // The writes above add no messages; the one from opening covers the run.
    EXPECT_EQ(log.entries().size(), 1u);
}

// A second program holding the file exclusively is no reason to throw the
// player's progress away.
TEST_F(PrefStoreTest, AFileLockedByAnotherProgramIsLeftAlone) {
    { PrefStore(file).SetInt("score", 77); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In exclusive mode SQLite takes its locks on access and keeps them, so the UPDATE is there to
    // claim the file. It sets values to themselves and changes no data.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        const PrefStore store(file);
        // Being locked out makes the store unusable for this run, but it must not be mistaken for
        // damage, which would move the file aside.
        EXPECT_FALSE(store.ok());
        EXPECT_EQ(log.entries().size(), 1u);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(DamagedCopies(folder.path()).empty());
    // With the other connection closed, the same file opens again with its score.
    const PrefStore store(file);
    EXPECT_EQ(store.GetInt("score"), 77);
}

}  // namespace
}  // namespace fc
