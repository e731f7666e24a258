// Cost of one saved-progress write and one read, as the game pays them on
// the main thread (a write on every score change). Besides benchmark's mean,
// each call is timed on its own so the median and the 99th percentile show
// the stalls that a mean hides (log checkpoints, page cache misses).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "fc-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// About as many keys as a played-through game holds.
void Populate(fc::PrefStore& store) {
    for (int l = 0; l < 4; ++l) {
        store.SetInt("LevelCurrent" + std::to_string(l), 1);
        store.SetInt("LevelEnded" + std::to_string(l), 0);
        for (int w = 1; w <= 7; ++w) store.SetInt("w" + std::to_string(w) + std::to_string(l), 3);
    }
    for (int v = 1; v <= 3; ++v)
        for (int s = 0; s < 3; ++s) store.SetFloat("Svalue" + std::to_string(v) + std::to_string(s), 0.5f);
    store.SetInt("score", 1000);
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    // Calls long enough to be felt as a hitch in a 60 fps frame.
    state.counters["over_4ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 4000.0));
}

void BM_PrefWrite(benchmark::State& state) {
    const BenchFolder folder;
    fc::PrefStore store(folder.path() / "prefs.sqlite3");
    Populate(store);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store.SetInt("score", ++value);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    if (store.pendingCount() != 0) state.SkipWithError("writes failed");
    ReportPercentiles(state, micros);
}

void BM_PrefRead(benchmark::State& state) {
    const BenchFolder folder;
    fc::PrefStore store(folder.path() / "prefs.sqlite3");
    Populate(store);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(store.GetInt("score"));
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ReportPercentiles(state, micros);
}

BENCHMARK(BM_PrefWrite)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_PrefRead)->Unit(benchmark::kMicrosecond)->Iterations(200000);

}  // namespace

BENCHMARK_MAIN();
