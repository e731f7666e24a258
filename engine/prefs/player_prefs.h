#pragma once
// Saved progress: 32-bit ints and floats under string keys, kept in one
// SQLite file. Every write is committed before it returns, so a crash or a
// killed process loses nothing that the game was told had been stored.
//
// Each key holds one type, the one of its last write. Reading a key with the
// other getter converts rather than failing, as a game expects from a number:
// GetFloat of an int key gives the int as a float; GetInt of a float key
// truncates toward zero, clamps to the int range, and gives the default for NaN.
//
// A file written by something else may hold what the game never writes: a
// number beyond 32 bits, a real number in an int key, text, NULL, a blob. The
// store reads what it can (the nearest int, a number written as text) and
// gives the reader's default for the rest, and says once per key in the log
// what the key holds and what the game got instead. The file keeps the value
// until the game writes that key.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fc {

class PrefStore {
public:
    // Opens or creates the file (and its folder). A file that cannot be used
    // (not a database, someone else's schema, failing its integrity check)
    // is moved aside as <file>.damaged-<UTC time>, which the log reports
    // once, and a fresh store starts from defaults.
    //
    // A file (or folder) this process may not write, or one that cannot be
    // opened for writing (a full disk, an I/O error), is read and played
    // from; the log says once that progress will not be saved, and writes
    // stay in memory. A store of a newer format is left untouched: the log says it was
    // written by a newer version, and this run plays from a fresh store in
    // memory.
    explicit PrefStore(std::filesystem::path file);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);

    // Every key with its value as the getters read it, in key order (what a
    // recorded game starts from).
    struct Entry;
    std::vector<Entry> Entries() const;

    const std::filesystem::path& file() const { return file_; }
    // False when no file could be opened: not even a fresh one could be made,
    // or another program holds it locked. The store then keeps this run's
    // values in memory and the file is left untouched.
    bool ok() const { return db_ != nullptr; }
    // Opened from a file this process may not write: reads come from the file,
    // writes stay in memory.
    bool readOnly() const { return readOnly_; }
    // The file is of a newer format than this game knows; it was not opened.
    bool newer() const { return newer_; }

    // Values whose write to the file failed; reads still see them and the
    // next successful write retries them.
    std::size_t pendingCount() const { return pending_.size(); }

    struct Value {
        enum class Type { Int = 0, Float = 1 };
        Type type = Type::Int;
        int intValue = 0;
        float floatValue = 0.0f;
    };
    struct Entry {
        std::string key;
        Value value;
    };

private:
    struct DbClose {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, DbClose>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
    enum class OpenResult { Ok, Damaged, Unavailable, Newer };
    // What a row held when it was not what the game writes; empty when it was.
    struct Oddity {
        std::string held;     // "holds the text 'abc'"
        bool usable = false;  // false: the reader gets its default
    };

    OpenResult TryOpen(std::string& problem);
    OpenResult OpenReadOnly(std::string& problem);
    bool Find(std::string_view key, Value& out, Oddity* oddity = nullptr) const;
    void Report(std::string_view key, const Oddity& oddity, const std::string& used) const;
    bool Write(std::string_view key, const Value& value);
    void Store(std::string_view key, const Value& value);
    void RetryPending();

    std::filesystem::path file_;
    Db db_;
    Stmt select_;
    Stmt upsert_;
    std::map<std::string, Value, std::less<>> pending_;
    bool failing_ = false;  // a write failure was logged and not yet followed by a success
    mutable bool readFailing_ = false;
    bool readOnly_ = false;
    bool newer_ = false;
    bool forceReadOnly_ = false;                           // opening for writing failed: read what is there
    int openCode_ = 0;                                     // SQLite's primary code of the last failed open
    mutable std::set<std::string, std::less<>> reported_;  // keys whose odd value was logged
    class Checkpointer;                           // folds the write-ahead log into the file off the game's thread
    std::unique_ptr<Checkpointer> checkpointer_;  // last: stops before the connection closes
};

// The process-wide store the game uses. All calls come from the main thread.
class PlayerPrefs {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);

    // Uses <dataDir>/prefs.sqlite3, creating the folder; closes any store
    // opened before.
    static void Open(const std::filesystem::path& dataDir);
    static void Close();
    // Opens in Application::persistentDataPath() on first use.
    static PrefStore& store();
    static std::vector<PrefStore::Entry> Entries() { return store().Entries(); }
};

}  // namespace fc
