#include "engine/prefs/player_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace fc {
namespace fs = std::filesystem;

namespace {

constexpr int kApplicationId = 0x46435046;  // "FCPF": tells our file from any other SQLite file
constexpr int kSchemaVersion = 1;
// The game is the only writer; a lock held longer than this means something
// else is wrong, and the write falls back to memory rather than freezing play.
constexpr int kBusyTimeoutMs = 1000;

// The value column has no declared type, so each value keeps its storage
// class: INTEGER for ints, REAL for floats. SQLite stores no NaN (it binds as
// NULL), so a NULL float reads back as NaN.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1)),"
    " value"
    ") WITHOUT ROWID;";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string Quoted(const fs::path& p) {
    std::string out = "\"";
    out += p.string();
    out += '"';
    return out;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

fs::path WithSuffix(fs::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

// Never replaces an existing file: an earlier damaged copy must survive.
bool RenameNoReplace(const fs::path& from, const fs::path& to, int& error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error = errno;
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP) return false;
    // A filesystem without no-replace renames: check first, which is enough
    // for the only process that writes this folder.
    std::error_code ec;
    if (fs::exists(to, ec) || ec) {
        error = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

// Moves a damaged store out of the way under a name no earlier copy has.
bool SetAside(const fs::path& file, fs::path& aside, std::string& problem) {
    const std::string stamp = UtcStamp();
    for (int n = 1; n <= 1000; ++n) {
        std::string suffix = ".damaged-" + stamp;
        if (n > 1) suffix += '-' + std::to_string(n);
        fs::path candidate = WithSuffix(file, suffix);
        std::error_code ec;
        if (fs::exists(WithSuffix(candidate, "-wal"), ec)) continue;
        int error = 0;
        if (!RenameNoReplace(file, candidate, error)) {
            if (error == EEXIST) continue;
            problem = std::strerror(error);
            return false;
        }
        aside = candidate;
        // The write-ahead log belongs to the damaged file: left in place,
        // SQLite would replay its pages into the fresh store.
        for (const char* side : {"-wal", "-journal"}) {
            const fs::path from = WithSuffix(file, side);
            if (!fs::exists(from, ec)) continue;
            if (!RenameNoReplace(from, WithSuffix(candidate, side), error)) fs::remove(from, ec);
        }
        fs::remove(WithSuffix(file, "-shm"), ec);
        return true;
    }
    problem = "no free name to move it to";
    return false;
}

// The format version in the header of one of our stores, 0 for any other file.
int FormatInHeader(const fs::path& file) {
    unsigned char header[100] = {};
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return 0;
    const std::size_t got = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    const auto field = [&](int at) {
        return static_cast<int>(static_cast<unsigned>(header[at]) << 24 | static_cast<unsigned>(header[at + 1]) << 16 |
                                static_cast<unsigned>(header[at + 2]) << 8 | header[at + 3]);
    };
    if (got < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
    return field(68) == kApplicationId ? field(60) : 0;  // application_id, then user_version
}

bool Writable(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The folder too: SQLite keeps its log and lock files beside the store.
    return access(file.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

// A store in write-ahead-log mode needs its shared-memory file to be read.
// In a folder that cannot be written, with no log and no such file left
// beside it, the file alone is the whole store and is opened as immutable.
bool NeedsImmutableOpen(const fs::path& file) {
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return access(folder.c_str(), W_OK) != 0 && !fs::exists(WithSuffix(file, "-wal"), ec) &&
           !fs::exists(WithSuffix(file, "-shm"), ec);
}

// No write-ahead log beside the file, or an empty one: the file alone holds every commit.
bool LogIsEmpty(const fs::path& file) {
    std::error_code ec;
    const fs::path log = WithSuffix(file, "-wal");
    return !fs::exists(log, ec) || fs::file_size(log, ec) == 0;
}

std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

int ClampToInt(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float ClampToFloat(double d) {
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

int AsInt(const PrefStore::Value& v, int defaultValue) {
    if (v.type == PrefStore::Value::Type::Int) return v.intValue;
    const float f = v.floatValue;
    if (std::isnan(f)) return defaultValue;
    // 2^31 is exact in float; anything at or beyond it does not fit.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

float AsFloat(const PrefStore::Value& v) {
    return v.type == PrefStore::Value::Type::Float ? v.floatValue : static_cast<float>(v.intValue);
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Text as the log shows it: short, on one line.
std::string Excerpt(const unsigned char* text, int bytes) {
    std::string out;
    for (int i = 0; i < bytes && i < 40; ++i) out += std::isprint(text[i]) != 0 ? static_cast<char>(text[i]) : '?';
    if (bytes > 40) out += "...";
    return out;
}

// A number written as text, the whole of it: "42", " 2.5 ", "-1e3".
bool ParseNumber(const unsigned char* text, int bytes, double& out) {
    std::string s(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // strtod also takes "nan", "inf" and hex; a stored number is none of those.
    const bool plain = s.find_first_not_of("0123456789+-.eE") == std::string::npos;
    return plain && end == s.c_str() + s.size() && std::isfinite(out);
}

// Column 1 of a row into the value of the row's type. What the game writes
// reads back silently; anything else is described in held (empty when the
// row is as the game writes it), and usable says whether out holds a value.
void ReadValue(sqlite3_stmt* s, PrefStore::Value& out, std::string& held, bool& usable) {
    using Type = PrefStore::Value::Type;
    const bool isFloat = out.type == Type::Float;
    usable = true;
    double number = 0;
    switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER: {
            const long long v = sqlite3_column_int64(s, 1);
            if (isFloat) {
                out.floatValue = static_cast<float>(v);
                held = "holds the whole number " + std::to_string(v) + " in a float key";
            } else {
                out.intValue = ClampToInt(v);
                if (out.intValue != v) held = "holds " + std::to_string(v) + ", beyond the 32-bit range";
            }
            return;
        }
        case SQLITE_FLOAT:
            number = sqlite3_column_double(s, 1);
            if (!isFloat) held = "holds the real number " + Number(number) + " in an int key";
            break;
        case SQLITE_NULL:
            // How the game stores a NaN float; in an int key it is nothing.
            if (isFloat) {
                out.floatValue = std::numeric_limits<float>::quiet_NaN();
            } else {
                held = "holds NULL";
                usable = false;
            }
            return;
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_column_text(s, 1);
            const int bytes = sqlite3_column_bytes(s, 1);
            held = "holds the text '" + Excerpt(text, bytes) + "'";
            if (text == nullptr || !ParseNumber(text, bytes, number)) {
                held += ", not a number";
                usable = false;
                return;
            }
            break;
        }
        default:
            held = "holds a blob of " + std::to_string(sqlite3_column_bytes(s, 1)) + " bytes";
            usable = false;
            return;
    }
    // A real number, from the file or from text.
    if (isFloat) {
        // Infinities the game wrote read back as written; a finite number
        // beyond the float range stops at its largest value.
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) {
            out.floatValue = std::copysign(std::numeric_limits<float>::max(), static_cast<float>(number));
            if (held.empty()) held = "holds " + Number(number) + ", beyond the float range";
        } else {
            out.floatValue = ClampToFloat(number);
        }
        return;
    }
    // Toward zero and into the int range, as a float key read as an int.
    if (std::isnan(number)) {
        usable = false;
        return;
    }
    out.intValue = number >= 2147483648.0    ? std::numeric_limits<int>::max()
                   : number <= -2147483649.0 ? std::numeric_limits<int>::min()
                                             : static_cast<int>(number);
}

// Statements keep their bindings until reset; this puts a cached statement
// back in shape however the call leaves.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

std::string JournalMode(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &raw, nullptr) == SQLITE_OK &&
        sqlite3_step(raw) == SQLITE_ROW)
        if (const unsigned char* text = sqlite3_column_text(raw, 0)) mode = reinterpret_cast<const char*>(text);
    sqlite3_finalize(raw);
    return mode;
}

int BindKey(sqlite3_stmt* s, std::string_view key) {
    if (key.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
    // A null pointer would bind SQL NULL; an empty key is still a key.
    const char* text = key.data() != nullptr ? key.data() : "";
    return sqlite3_bind_text(s, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

// Folding the write-ahead log back into the file syncs it to disk, which can
// take tens of milliseconds: on the game's thread that is a dropped frame
// every few hundred writes. A second connection does it in the background, so
// a commit on the game's thread stays a short append to the log. A killed
// process loses nothing by it: the log holds every commit until it is folded.
class PrefStore::Checkpointer {
public:
    explicit Checkpointer(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        thread_ = std::thread([this] { Run(); });
    }
    ~Checkpointer() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        sqlite3_close_v2(db_);
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    bool running() const { return thread_.joinable(); }

    // After each commit: a burst of writes is folded soon, a trickle on the next tick.
    void Committed() {
        {
            const std::lock_guard lock(mutex_);
            if (++commits_ < kCommitsPerCheckpoint) return;
        }
        wake_.notify_one();
    }

private:
    static constexpr int kCommitsPerCheckpoint = 200;
    static constexpr std::chrono::milliseconds kTick{2000};

    void Run() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            wake_.wait_for(lock, kTick, [this] { return stop_ || commits_ >= kCommitsPerCheckpoint; });
            if (stop_ || commits_ == 0) continue;
            commits_ = 0;
            lock.unlock();
            // Passive: never waits for the game's connection; what it cannot fold now waits for the next one.
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int commits_ = 0;
    bool stop_ = false;
};

void PrefStore::DbClose::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void PrefStore::StmtFinalize::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

PrefStore::PrefStore(fs::path file) : file_(std::move(file)) {
    std::string problem;
    OpenResult result = TryOpen(problem);
    if (result == OpenResult::Ok) {
        if (readOnly_)
            Debug::LogWarning("prefs: " + Quoted(file_) +
                              " cannot be written; playing from the progress in it, but progress of this run will "
                              "not be saved");
        return;
    }
    if (result == OpenResult::Newer) {
        newer_ = true;
        Debug::LogWarning("prefs: " + Quoted(file_) + " was written by a newer version of the game (" + problem +
                          "); it is left untouched and this run plays from a fresh store in memory, so its "
                          "progress will not be saved");
        return;
    }
    if (result == OpenResult::Damaged && readOnly_) {
        readOnly_ = false;
        Debug::LogError("prefs: " + Quoted(file_) + " cannot be used (" + problem +
                        ") and cannot be written, so it stays where it is; this run plays from defaults and its "
                        "progress will not be saved");
        return;
    }
    if (result == OpenResult::Damaged) {
        fs::path aside;
        std::string moveProblem;
        if (!SetAside(file_, aside, moveProblem)) {
            Debug::LogError("prefs: " + Quoted(file_) + " cannot be used (" + problem +
                            ") and could not be moved aside (" + moveProblem +
                            "); progress of this run will not be saved");
            return;
        }
        Debug::LogWarning("prefs: " + Quoted(file_) + " cannot be used (" + problem + "); moved it to " +
                          Quoted(aside) + " and started from defaults");
        result = TryOpen(problem);
        if (result == OpenResult::Ok) return;
    }
    // A store that is there but cannot be opened for writing (a full disk, a
    // log that cannot be made): the progress in it is still played from.
    std::error_code ec;
    // Not while another program holds it: what it is writing is not for reading past its lock.
    const bool heldByAnother = openCode_ == SQLITE_BUSY || openCode_ == SQLITE_LOCKED;
    if (result == OpenResult::Unavailable && !readOnly_ && !heldByAnother && fs::exists(file_, ec)) {
        forceReadOnly_ = true;
        std::string readProblem;
        if (TryOpen(readProblem) == OpenResult::Ok) {
            Debug::LogWarning("prefs: " + Quoted(file_) + " cannot be written (" + problem +
                              "); playing from the progress in it, but progress of this run will not be saved");
            return;
        }
    }
    readOnly_ = false;
    Debug::LogError("prefs: cannot open " + Quoted(file_) + " (" + problem +
                    "); progress of this run will not be saved");
}

PrefStore::~PrefStore() = default;

PrefStore::OpenResult PrefStore::TryOpen(std::string& problem) {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (ec) {
        problem = "cannot create its folder: " + ec.message();
        return OpenResult::Unavailable;
    }
    const bool existed = fs::exists(file_, ec);
    // A file or folder this process may not write is opened for reading only:
    // the progress in it is still the player's.
    readOnly_ = existed && (forceReadOnly_ || !Writable(file_));
    // A newer game's store is not ours to judge: its header says so before
    // SQLite opens it (and would put its log and lock files beside it).
    if (const int format = existed ? FormatInHeader(file_) : 0; format > kSchemaVersion) {
        problem = "store format " + std::to_string(format) + ", this game knows " + std::to_string(kSchemaVersion);
        return OpenResult::Newer;
    }
    const bool immutable = readOnly_ && (forceReadOnly_ ? LogIsEmpty(file_) : NeedsImmutableOpen(file_));

    sqlite3* rawDb = nullptr;
    int rc =
        immutable
            ? sqlite3_open_v2(ImmutableUri(file_).c_str(), &rawDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
            : sqlite3_open_v2(file_.c_str(), &rawDb,
                              readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(rawDb);
    const auto failed = [&](int code) {
        problem = db != nullptr ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code);
        openCode_ = code & 0xff;
        switch (code & 0xff) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
                return OpenResult::Damaged;
            // Another instance holding the file, a full disk, a file or
            // folder that cannot be written, no memory: the file may be fine,
            // so it stays where it is.
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
            case SQLITE_FULL:
            case SQLITE_IOERR:
            case SQLITE_CANTOPEN:
            case SQLITE_READONLY:
            case SQLITE_PERM:
            case SQLITE_NOMEM:
            case SQLITE_INTERRUPT:
                return OpenResult::Unavailable;
            default:
                return existed ? OpenResult::Damaged : OpenResult::Unavailable;
        }
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not checkpoint the
    // write-ahead log into it: a damaged file goes aside exactly as found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    sqlite3_stmt* raw = nullptr;
    // The same test once the write-ahead log is read: a newer game killed
    // right after changing the format left the new header in its log.
    rc = sqlite3_prepare_v2(db.get(),
                            "SELECT (SELECT application_id FROM pragma_application_id),"
                            " (SELECT user_version FROM pragma_user_version)",
                            -1, &raw, nullptr);
    Stmt mark(raw);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(mark.get());
    if (rc != SQLITE_ROW) return failed(rc);
    if (sqlite3_column_int(mark.get(), 0) == kApplicationId && sqlite3_column_int(mark.get(), 1) > kSchemaVersion) {
        problem = "store format " + std::to_string(sqlite3_column_int(mark.get(), 1)) + ", this game knows " +
                  std::to_string(kSchemaVersion);
        return OpenResult::Newer;
    }
    mark.reset();

    rc = sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &raw, nullptr);
    Stmt check(raw);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failed(rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::strcmp(verdict, "ok") != 0) {
        problem = std::string("integrity check failed: ") + (verdict != nullptr ? verdict : "no verdict");
        return OpenResult::Damaged;
    }
    check.reset();

    rc = sqlite3_prepare_v2(db.get(),
                            "SELECT (SELECT application_id FROM pragma_application_id),"
                            " (SELECT user_version FROM pragma_user_version),"
                            " (SELECT count(*) FROM sqlite_master),"
                            " (SELECT group_concat(name, ',') FROM"
                            "   (SELECT name FROM pragma_table_info('prefs') ORDER BY cid))",
                            -1, &raw, nullptr);
    Stmt schema(raw);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(schema.get());
    if (rc != SQLITE_ROW) return failed(rc);
    const int applicationId = sqlite3_column_int(schema.get(), 0);
    const int version = sqlite3_column_int(schema.get(), 1);
    const int objects = sqlite3_column_int(schema.get(), 2);
    const auto* columnsText = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 3));
    const std::string columns = columnsText != nullptr ? columnsText : "";
    schema.reset();
    const bool fresh = objects == 0 && applicationId == 0;
    if (!fresh && (applicationId != kApplicationId || version != kSchemaVersion || columns != "key,type,value")) {
        problem = "not a preference store of this game";
        return OpenResult::Damaged;
    }

    if (readOnly_) {
        if (fresh) {
            problem = "the file is empty and cannot be written";
            return OpenResult::Unavailable;
        }
        rc = sqlite3_prepare_v3(db.get(), kSelect, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        Stmt select(raw);
        if (rc != SQLITE_OK) return failed(rc);
        select_ = std::move(select);
        db_ = std::move(db);
        return OpenResult::Ok;
    }

    // WAL with synchronous=NORMAL: a commit is in the log before the call
    // returns, so a killed process keeps it; only a power cut may lose the
    // last moments. A filesystem without WAL keeps the rollback journal,
    // which is slower but just as safe.
    Exec(db.get(), "PRAGMA journal_mode=WAL");
    Exec(db.get(), "PRAGMA synchronous=NORMAL");
    if (fresh) {
        const std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                                   "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        rc = Exec(db.get(), create.c_str());
        if (rc != SQLITE_OK) {
            const OpenResult result = failed(rc);
            Exec(db.get(), "ROLLBACK");
            return result;
        }
    }

    rc = sqlite3_prepare_v3(db.get(), kSelect, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Stmt select(raw);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Stmt upsert(raw);
    if (rc != SQLITE_OK) return failed(rc);

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    select_ = std::move(select);
    upsert_ = std::move(upsert);
    db_ = std::move(db);
    // In WAL mode the log is folded in the background; closing folds what is left.
    if (JournalMode(db_.get()) == "wal") {
        auto checkpointer = std::make_unique<Checkpointer>(file_);
        if (checkpointer->running() && Exec(db_.get(), "PRAGMA wal_autocheckpoint=0") == SQLITE_OK)
            checkpointer_ = std::move(checkpointer);
    }
    return OpenResult::Ok;
}

bool PrefStore::Find(std::string_view key, Value& out, Oddity* oddity) const {
    if (const auto it = pending_.find(key); it != pending_.end()) {
        out = it->second;
        return true;
    }
    if (db_ == nullptr) return false;
    sqlite3_stmt* s = select_.get();
    const StatementUse use(s);
    int rc = BindKey(s, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        readFailing_ = false;
        const bool isFloat = sqlite3_column_int(s, 0) == static_cast<int>(Value::Type::Float);
        out.type = isFloat ? Value::Type::Float : Value::Type::Int;
        Oddity odd;
        ReadValue(s, out, odd.held, odd.usable);
        if (oddity != nullptr) *oddity = odd;
        return true;
    }
    if (rc != SQLITE_DONE && !readFailing_) {
        // The reader gets its default, as for a missing key; say so once.
        Debug::LogError("prefs: cannot read \"" + std::string(key) + "\" from " + Quoted(file_) + ": " +
                        sqlite3_errmsg(db_.get()));
        readFailing_ = true;
    } else if (rc == SQLITE_DONE) {
        readFailing_ = false;
    }
    return false;
}

void PrefStore::Report(std::string_view key, const Oddity& oddity, const std::string& used) const {
    if (oddity.held.empty() || reported_.find(key) != reported_.end()) return;
    reported_.emplace(key);
    Debug::LogWarning("prefs: \"" + std::string(key) + "\" in " + Quoted(file_) + " " + oddity.held + "; using " +
                      used + (oddity.usable ? "" : ", the default"));
}

bool PrefStore::Write(std::string_view key, const Value& value) {
    if (db_ == nullptr || readOnly_) return false;
    sqlite3_stmt* s = upsert_.get();
    const StatementUse use(s);
    int rc = BindKey(s, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, static_cast<int>(value.type));
    if (rc == SQLITE_OK) {
        if (value.type == Value::Type::Int) {
            rc = sqlite3_bind_int(s, 3, value.intValue);
        } else if (std::isnan(value.floatValue)) {
            rc = sqlite3_bind_null(s, 3);
        } else {
            rc = sqlite3_bind_double(s, 3, value.floatValue);
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return false;
    if (checkpointer_) checkpointer_->Committed();
    return true;
}

void PrefStore::Store(std::string_view key, const Value& value) {
    if (Write(key, value)) {
        if (const auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
        if (!pending_.empty()) RetryPending();
        if (failing_ && pending_.empty()) {
            failing_ = false;
            Debug::Log("prefs: saving to " + Quoted(file_) + " works again; every held value is saved");
        }
        return;
    }
    // Nothing may be lost silently: the value stays readable for this run
    // and goes to the file with the next write that succeeds.
    pending_.insert_or_assign(std::string(key), value);
    if (db_ != nullptr && !failing_ && !readOnly_) {
        // One line per failing spell, not one per write: the score changes every few frames.
        Debug::LogError("prefs: cannot save \"" + std::string(key) + "\" to " + Quoted(file_) + ": " +
                        sqlite3_errmsg(db_.get()) + "; keeping it and later values in memory until saving works");
        failing_ = true;
    }
}

void PrefStore::RetryPending() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!Write(it->first, it->second)) return;
        it = pending_.erase(it);
    }
}

std::vector<PrefStore::Entry> PrefStore::Entries() const {
    std::map<std::string, Value, std::less<>> all;
    if (db_ != nullptr) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), "SELECT key FROM prefs ORDER BY key", -1, &raw, nullptr) == SQLITE_OK) {
            const Stmt keys(raw);
            while (sqlite3_step(keys.get()) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keys.get(), 0));
                const std::string key(text != nullptr ? text : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(keys.get(), 0)));
                Value v;
                if (Find(key, v)) all[key] = v;
            }
        }
    }
    for (const auto& [key, value] : pending_) all[key] = value;
    std::vector<Entry> out;
    for (auto& [key, value] : all) out.push_back({key, value});
    return out;
}

bool PrefStore::HasKey(std::string_view key) const {
    Value v;
    return Find(key, v);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    Value v;
    Oddity odd;
    if (!Find(key, v, &odd)) return defaultValue;
    const int got = odd.held.empty() || odd.usable ? AsInt(v, defaultValue) : defaultValue;
    Report(key, odd, std::to_string(got));
    return got;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    Value v;
    Oddity odd;
    if (!Find(key, v, &odd)) return defaultValue;
    const float got = odd.held.empty() || odd.usable ? AsFloat(v) : defaultValue;
    Report(key, odd, Number(got));
    return got;
}

void PrefStore::SetInt(std::string_view key, int value) {
    Value v;
    v.type = Value::Type::Int;
    v.intValue = value;
    Store(key, v);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Value v;
    v.type = Value::Type::Float;
    v.floatValue = value;
    Store(key, v);
}

namespace {
std::unique_ptr<PrefStore>& Instance() {
    static std::unique_ptr<PrefStore> store;
    return store;
}
}  // namespace

void PlayerPrefs::Open(const fs::path& dataDir) {
    Instance().reset();
    Instance() = std::make_unique<PrefStore>(dataDir / "prefs.sqlite3");
}

void PlayerPrefs::Close() {
    Instance().reset();
}

PrefStore& PlayerPrefs::store() {
    if (Instance() == nullptr) Open(Application::persistentDataPath());
    return *Instance();
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return store().HasKey(key);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    store().SetInt(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    store().SetFloat(key, value);
}

}  // namespace fc
