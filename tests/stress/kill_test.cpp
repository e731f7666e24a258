// Kill safety of the game as a player's machine sees it: the headless
// autopilot game runs on one data folder and is killed with SIGKILL at random
// moments, over and over. After every kill the store must pass SQLite's
// integrity check and hold the money the game last showed: the HUD's
// "Score: X" line is printed after the write of X has committed, so the store
// holds X, or the one change a kill may have cut off before its line (a win's
// reward, a multiple of 40 more, or a touch's penalty of 5 less).
//
//   kill_test --game build/dev/app/firecity --kills 30      (make test)
//   kill_test --game build/dev/app/firecity --kills 1000    (make soak-kill)
//
// Prints one line per lost or damaged store and a summary; exits 1 when any
// kill lost anything.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Settings {
    std::string game;
    int kills = 30;
    int longestRunMs = 1500;  // a run is killed at a moment drawn up to this
    unsigned seed = 20260101;
};

// What a killed run left: the verdict of the integrity check and the money.
struct Store {
    std::string verdict;
    long long score = -1;  // -1: no "score" row yet
};

Store ReadStore(const fs::path& file) {
    Store s;
    sqlite3* db = nullptr;
    // Read-write, as the game opens it: a reader must see the log a killed writer left.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.verdict = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return s;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        s.verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
        s.verdict = std::string("integrity check failed to run: ") + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'score'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        s.score = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

// The money in the last complete HUD score line, or before when there is none.
long long LastShownScore(const std::string& out, long long before) {
    static constexpr const char* kLine = "HUD/scoretext: \"Score: ";
    long long last = before;
    size_t at = 0;
    while ((at = out.find(kLine, at)) != std::string::npos) {
        at += std::strlen(kLine);
        const size_t end = out.find("\"\n", at);
        if (end == std::string::npos) break;  // cut off by the kill: not shown whole
        last = std::atoll(out.substr(at, end - at).c_str());
    }
    return last;
}

// A store holding what was shown, or the one write after it whose line the kill cut off.
bool HoldsWhatWasShown(long long stored, long long shown) {
    if (shown < 0 || stored == shown) return true;
    const long long change = stored - shown;
    return (change > 0 && change % 40 == 0) || stored == std::max(0LL, shown - 5);
}

// One run, killed after delay; returns what it printed.
std::string RunAndKill(const Settings& settings, const fs::path& dataDir, int delayMs, unsigned seed) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const std::string seedText = std::to_string(seed);
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(settings.game.c_str(), "firecity", "--headless", "--autoplay", "--scene", "GameMenu", "--frames",
              "100000000", "--seed", seedText.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    const auto killAt = Clock::now() + std::chrono::milliseconds(delayMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[8192];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Whatever was in the pipe when it died was printed, and so was saved.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    char buffer[8192];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    return out;
}

bool Parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--game")
            s.game = argv[i + 1];
        else if (flag == "--kills")
            s.kills = std::atoi(argv[i + 1]);
        else if (flag == "--longest-run-ms")
            s.longestRunMs = std::atoi(argv[i + 1]);
        else if (flag == "--seed")
            s.seed = static_cast<unsigned>(std::atoll(argv[i + 1]));
        else
            return false;
    }
    return !s.game.empty() && s.kills > 0 && s.longestRunMs > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!Parse(argc, argv, settings)) {
        std::fprintf(stderr, "usage: kill_test --game FIRECITY [--kills N] [--longest-run-ms MS] [--seed S]\n");
        return 2;
    }
    char pattern[] = "/tmp/firecity-kill-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 2;
    const fs::path dataDir = pattern;
    const fs::path file = dataDir / "prefs.sqlite3";
    std::mt19937 random(settings.seed);
    std::uniform_int_distribution<int> delay(20, settings.longestRunMs);

    long long shown = -1;  // the money the game last showed, so had saved
    int lost = 0, damaged = 0, changes = 0;
    for (int k = 0; k < settings.kills; ++k) {
        const std::string out = RunAndKill(settings, dataDir, delay(random), static_cast<unsigned>(k + 1));
        const long long now = LastShownScore(out, shown);
        if (now != shown) ++changes;
        shown = now;
        if (!fs::exists(file)) continue;  // killed before the store was made
        const Store store = ReadStore(file);
        if (store.verdict != "ok") {
            ++damaged;
            std::printf("kill %d: the store fails its integrity check: %s\n", k + 1, store.verdict.c_str());
        } else if (!HoldsWhatWasShown(store.score, shown)) {
            ++lost;
            std::printf("kill %d: the game showed score %lld as saved, the store holds %lld\n", k + 1, shown,
                        store.score);
        }
        // The next run starts from what the store holds, as a player's next start would.
        if (store.score >= 0) shown = store.score;
        for (const auto& entry : fs::directory_iterator(dataDir))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                ++damaged;
                std::printf("kill %d: the store was set aside as damaged: %s\n", k + 1, entry.path().c_str());
                fs::remove(entry.path());
            }
    }
    std::printf("%d kills, %d lost saved progress, %d left a damaged store; %d runs changed the money, last %lld\n",
                settings.kills, lost, damaged, changes, shown);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    return lost == 0 && damaged == 0 ? 0 : 1;
}
