// A killed game keeps every write it was told had been saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/temp_dir.h"

namespace fc {
namespace {
namespace fs = std::filesystem;

constexpr int kKeys = 37;
constexpr int kMaxWrites = 200000;  // the child stops by itself if never killed

std::string KeyOf(int write) {
    return "key" + std::to_string(write % kKeys);
}
bool IsFloatWrite(int write) {
    return write % 2 == 1;
}
float FloatOf(int write) {
    return static_cast<float>(write) + 0.5f;
}

// Child side: one write, then its acknowledgement, over and over.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int ackFd) {
    Debug::SetEcho(false);
    PrefStore store(file);
    for (int i = 0; i < kMaxWrites; ++i) {
        if (IsFloatWrite(i)) {
            store.SetFloat(KeyOf(i), FloatOf(i));
        } else {
            store.SetInt(KeyOf(i), i);
        }
        if (store.pendingCount() != 0) _exit(3);
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(0);
}

bool ReadAck(int fd, int& ack) {
    char* out = reinterpret_cast<char*>(&ack);
    std::size_t got = 0;
    while (got < sizeof ack) {
        const ssize_t n = read(fd, out + got, sizeof ack - got);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string IntegrityVerdict(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

// Whether the store holds exactly what write number `write` stored.
bool Holds(const PrefStore& store, int write) {
    const std::string key = KeyOf(write);
    if (IsFloatWrite(write)) return store.GetFloat(key, -1.0f) == FloatOf(write) && store.GetInt(key, -1) == write;
    return store.GetInt(key, -1) == write && store.GetFloat(key, -1.0f) == static_cast<float>(write);
}

TEST(PrefStoreKillTest, EveryAcknowledgedWriteSurvivesSigkill) {
    // Kill moments in acknowledged writes: at the very start, mid-run, and
    // past the log's automatic checkpoints (about every thousand writes).
    const std::vector<int> killAfter = {1, 40, 999, 2500, 6000};
    const test::TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite3";
    int previousLast = -1;

    for (const int moment : killAfter) {
        SCOPED_TRACE("killed after " + std::to_string(moment) + " acknowledged writes");
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteUntilKilled(file, pipeFds[1]);
        }
        close(pipeFds[1]);

        int last = -1;
        int ack = 0;
        int received = 0;
        while (received < moment && ReadAck(pipeFds[0], ack)) {
            last = ack;
            ++received;
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Acknowledgements already in the pipe count too.
        while (ReadAck(pipeFds[0], ack)) last = ack;
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;
        ASSERT_GE(last, moment - 1);

        ASSERT_EQ(IntegrityVerdict(file), "ok");
        LogCapture log;
        const PrefStore store(file);
        ASSERT_TRUE(store.ok());
        EXPECT_TRUE(log.entries().empty());
        // Each key holds its last acknowledged write, or the one write that
        // was under way when the kill came.
        const int inFlight = last + 1;
        for (int k = 0; k < kKeys; ++k) {
            const int lastForKey = last - ((last - k) % kKeys + kKeys) % kKeys;
            const bool inFlightHere = inFlight % kKeys == k;
            const std::string key = "key" + std::to_string(k);
            if (lastForKey < 0) {
                // Keys the child never got to keep what an earlier child wrote, if anything.
                if (!inFlightHere && previousLast < 0) {
                    EXPECT_FALSE(store.HasKey(key)) << key;
                }
                continue;
            }
            EXPECT_TRUE(Holds(store, lastForKey) || (inFlightHere && Holds(store, inFlight)))
                << key << " holds int " << store.GetInt(key, -1) << " / float " << store.GetFloat(key, -1.0f)
                << ", last acknowledged write " << lastForKey;
        }
        previousLast = last;
    }
}

}  // namespace
}  // namespace fc
