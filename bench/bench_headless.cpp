// The headless game as the tests and the autopilot run it: the shipped fire
// mission scene, the autopilot playing, the screen report watching every
// frame, at the fixed frame time of 1/60 s.
//
// - BM_HeadlessAutoplay: game seconds played per wall second.
// - BM_HeadlessStartup: from an empty world to the first frame, with the
//   navigation meshes already in the data folder's cache (a second launch).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/screen_report.h"
#include "bench/bench_figures.h"
#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/statics.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/city/ai_car.h"
#include "game/city/point_car.h"
#include "game/city/res_car.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRoundFrames = 600;  // ten game seconds
// The rounds play on in one game, so a whole run covers 30 * 10 = 300 game seconds.
constexpr int kRounds = 30;

// Swallows the report's lines; producing them is part of the cost measured.
class NullBuffer : public std::streambuf {
protected:
    // Returning anything but the end-of-file value means success. A failure here, or a short count
    // from xsputn, would set the stream's badbit, and later output would be skipped instead of
    // being formatted and paid for.
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The folder is made on the first call and shared by every game of the process, which is how the
// mesh cache outlives a single Game; main removes it at the end.
std::filesystem::path DataDir() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fc-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place and returns a pointer into pattern, so the path has
        // to copy the name before pattern goes out of scope. On null the folder becomes a relative
        // one in the working directory.
        const char* made = mkdtemp(pattern.data());
        return std::filesystem::path(made != nullptr ? made : "fc-bench");
    }();
    return dir;
}

// What a launch of the game does before its first frame, with seed 7.
struct Game {
    // Declared before out, which keeps a pointer to it, and so destroyed after it.
    NullBuffer sink;
    std::ostream out{&sink};
    std::unique_ptr<fc::World> world;
    std::unique_ptr<firecity::app::ScreenReport> report;

    explicit Game(bool autoplay) {
        fc::Statics::ResetAll();
        world = std::make_unique<fc::World>();
        firecity::content::RegisterScenes();
        fc::Debug::SetEchoLevel(fc::LogLevel::Error);
        fc::Random::InitState(7);
        std::error_code ec;
        // Has to come before Open. The error_code form doesn't throw, and a file that isn't there
        // yet is no error. The cache folder beside it is left alone.
        std::filesystem::remove(DataDir() / "prefs.sqlite3", ec);  // each game starts from fresh progress
        fc::PlayerPrefs::Open(DataDir());
        fc::NavMesh::SetDiskCacheFolder(DataDir() / "cache");
        fc::Screen::SetResolution(1280, 720, false);
        report = std::make_unique<firecity::app::ScreenReport>(out);
        // The callback holds this and goes through report, so report is made first and a Game must
        // stay at its address.
        if (autoplay)
            firecity::app::AttachAutopilot(*world, [this](const std::string& line) { report->Line(0, line); });
        world->LoadSceneNow("GameMenu");
    }
    void Frame(int i) {
        world->Step(kFrame);
        report->AfterFrame(i);
    }
    // The resets are explicit because members are destroyed only after this body: without them the
    // preferences would be closed while the world still stood.
    ~Game() {
        report.reset();
        world.reset();
        fc::PlayerPrefs::Close();
    }
};

void BM_HeadlessAutoplay(benchmark::State& state) {
    Game game(true);
    int frame = 0;
    std::vector<double> rates;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The frame number runs on across rounds, so the report never sees one twice.
        for (int i = 0; i < kRoundFrames; ++i) game.Frame(frame++);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        // Ten game seconds played in 0.04 s of wall time give 10 / 0.04 = 250.
        rates.push_back(kRoundFrames * kFrame / wall);
    }
    const fc::bench::Spread s = fc::bench::SpreadOf(rates);
    state.counters["game_s_per_wall_s"] = s.median;
    fc::bench::Figure("headless autoplay of GameMenu, game seconds per wall second (BM_HeadlessAutoplay)",
                      fc::bench::Format("%.0f", s.median) + " (" + fc::bench::Format("%.0f", s.low) + " to " +
                          fc::bench::Format("%.0f", s.high) + " over " + std::to_string(s.rounds) +
                          " rounds of 10 game seconds)",
                      "at least 250");
}
BENCHMARK(BM_HeadlessAutoplay)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_HeadlessStartup(benchmark::State& state) {
    { Game warm(false); }  // the first launch builds and keeps the meshes
    std::vector<double> seconds;
    for (auto _ : state) {
        fc::NavMesh::ClearBuildCache();  // a new process has nothing in memory
        const auto t0 = Clock::now();
        {
            Game game(false);
            game.Frame(0);
            // Read before the closing brace, so tearing the game down stays out of the figure.
            seconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            state.counters["meshes_read"] = fc::NavMesh::lastBuild().typesLoaded;
        }
    }
    // With nine launches (9 - 1) / 10 is 0, so low and high are the fastest and slowest launch.
    const fc::bench::Spread s = fc::bench::SpreadOf(seconds);
    state.counters["startup_s"] = s.median;
    fc::bench::Figure("headless start-up to the first frame, warm cache (BM_HeadlessStartup)",
                      fc::bench::Format("%.3f s", s.median) + " (" + fc::bench::Format("%.3f", s.low) + " to " +
                          fc::bench::Format("%.3f", s.high) + " over " + std::to_string(s.rounds) + " launches)",
                      "under 0.1 s");
}
BENCHMARK(BM_HeadlessStartup)->Unit(benchmark::kMillisecond)->Iterations(9);

// Traffic: cars placed on the spawn points nearest the fire engine, driving on
// to the next point as the spawner sends them, the game otherwise idle.
void BM_TrafficCars(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Game game(false);
    const std::string model = firecity::Res_Car::ModelPath(1);
    if (!fc::Resources::Load(model)) {
        // The name carries no car count, so the runs for all five counts share one row.
        fc::bench::Figure("headless frame with 10 to 100 traffic cars (BM_TrafficCars)",
                          "not measured: the game has no traffic car model at \"" + model + "\" yet",
                          "a curve once traffic exists");
        state.SkipWithError("no traffic car models yet");
        return;
    }
    // Set before the first frame, so that the spawners' own cars don't mix with the ones placed
    // below.
    for (firecity::Res_Car* spawner : fc::FindObjectsOfType<firecity::Res_Car>()) spawner->maxaicars = 0;
    for (int i = 0; i < 60; ++i) game.Frame(i);
    const fc::GameObject* player = fc::GameObject::Find("Car_player");
    const fc::Vector3 centre = player != nullptr ? player->transform().position() : fc::Vector3{};
    // Only points with a usable first successor are kept, because the placing loop follows
    // next.front() unchecked.
    std::vector<firecity::Point_car*> points;
    for (firecity::Point_car* p : fc::FindObjectsOfType<firecity::Point_car>())
        if (!p->next.empty() && p->next.front()) points.push_back(p);
    std::sort(points.begin(), points.end(), [&](const firecity::Point_car* a, const firecity::Point_car* b) {
        return fc::Vector3::Distance(a->transform().position(), centre) <
               fc::Vector3::Distance(b->transform().position(), centre);
    });
    // Each point takes at most one car, so a scene with fewer points than n ends with placed below
    // n, and the figure says so.
    int placed = 0;
    for (size_t i = 0; placed < n && i < points.size(); ++i) {
        // Models are used in turn: the first car gets model 1, and after kModels cars the count
        // starts at 1 again.
        const fc::Prefab prefab =
            fc::Resources::Load(firecity::Res_Car::ModelPath(1 + placed % firecity::Res_Car::kModels));
        // Stops instead of moving on: placed would not advance, so the next point would ask for
        // the same model.
        if (!prefab) break;
        fc::GameObject* car = prefab.Instantiate(points[i]->transform().position(), fc::Quaternion::identity());
        const fc::Vector3 target = points[i]->next.front()->transform().position();
        if (auto* driver = car->GetComponent<firecity::Ai_Car>()) driver->target = target;
        car->transform().LookAt(target);
        ++placed;
    }
    // Continues after the frames 0 to 59 above; 120 more let the cars get going, so timing starts
    // at frame 180.
    int frame = 60;
    for (int i = 0; i < 120; ++i) game.Frame(frame++);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 60; ++i) game.Frame(frame++);
        ms.push_back(1e3 * std::chrono::duration<double>(Clock::now() - t0).count() / 60);
    }
    state.counters["cars"] = placed;
    const fc::bench::Spread s = fc::bench::SpreadOf(ms);
    // Static, so the run without cars, registered first, leaves its median for the later ones. If
    // a filter leaves that run out, none stays 0 and the cost per car is omitted. For example, 3
    // ms with 50 cars against 2 ms without gives 1e3 * 1 / 50 = 20 us per car.
    static double none = 0;
    if (n == 0) none = s.median;
    const std::string count = std::to_string(n);
    fc::bench::Figure(
        "headless frame of GameMenu with " + count + " traffic cars (BM_TrafficCars/" + count + ")",
        fc::bench::Format("%.3f ms", s.median) +
            (n > 0 && none > 0 ? fc::bench::Format(", %.1f us per car over none", 1e3 * (s.median - none) / n)
                               : std::string()) +
            (placed < n ? ", only " + std::to_string(placed) + " placed" : std::string()),
        n == 0 ? "" : "grows with the cars");
}
BENCHMARK(BM_TrafficCars)->Arg(0)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

// The folder goes only after all benchmarks have run, and also when the arguments were rejected.
// The error_code form keeps a failed removal from throwing or changing the exit status.
int main(int argc, char** argv) {
    const int status = fc::bench::Main(argc, argv);
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
    return status;
}
