// The living town, headless: the shipped GameMenu scene with the autopilot
// driving and the headless screen report printing (to nowhere), with the
// traffic limit at 10, 30 and 100 cars and the town's walkers. Each frame is
// split into game logic, physics and navigation (the crowd step); the figures
// are per frame, with how much faster than real time the game runs, and the
// growth of logic + physics + navigation from 10 to 100 cars is the ratio of
// two runs side by side in this program.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <streambuf>

#include "app/autopilot/autopilot.h"
#include "app/screen_report.h"
#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "game/city/ai.h"
#include "game/city/res_car.h"
#include "game/flow/object_names.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 1800;  // 30 s of driving: the traffic has filled up

double physicsSeconds = 0.0, navSeconds = 0.0;
Clock::time_point physicsStart, navStart;

// Made just before and after the physics world and the navigation server, so their steps bracket theirs.
struct PhysicsClockStart final : fc::WorldSystem {
    fc::SystemPhase phase() const override { return fc::SystemPhase::Physics; }
    void FixedStep(float) override { physicsStart = Clock::now(); }
};
struct PhysicsClockStop final : fc::WorldSystem {
    fc::SystemPhase phase() const override { return fc::SystemPhase::Physics; }
    void FixedStep(float) override {
        physicsSeconds += std::chrono::duration<double>(Clock::now() - physicsStart).count();
    }
};
struct NavClockStart final : fc::WorldSystem {
    fc::SystemPhase phase() const override { return fc::SystemPhase::Navigation; }
    void AfterUpdate(float) override { navStart = Clock::now(); }
};
struct NavClockStop final : fc::WorldSystem {
    fc::SystemPhase phase() const override { return fc::SystemPhase::Navigation; }
    void AfterUpdate(float) override { navSeconds += std::chrono::duration<double>(Clock::now() - navStart).count(); }
};

struct NullBuffer final : std::streambuf {
    int overflow(int c) override { return c; }
};

std::map<int, double> busyPerFrame;  // logic + physics + navigation, ms, by traffic limit

void BM_CityFrame(benchmark::State& state) {
    const int limit = static_cast<int>(state.range(0));
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "firecity-bench-city";
    std::filesystem::remove_all(data);
    fc::Application::SetDataDir(data);
    fc::PlayerPrefs::Open(fc::Application::persistentDataPath());
    fc::Debug::SetEchoLevel(fc::LogLevel::Error);
    fc::Random::InitState(7);
    NullBuffer nothing;
    std::ostream out(&nothing);
    {
        fc::World world;
        world.System<PhysicsClockStart>();
        world.System<fc::PhysicsWorld>();
        world.System<PhysicsClockStop>();
        world.System<NavClockStart>();
        world.System<fc::NavMesh>();
        world.System<NavClockStop>();
        firecity::content::RegisterScenes();
        world.System<firecity::app::AutopilotSystem>();
        firecity::app::ScreenReport report(out);
        world.LoadSceneNow("GameMenu");
        int frameIndex = 0;
        double stepSeconds = 0.0;
        const auto frame = [&] {
            if (auto* spawner = fc::FindObjectOfType<firecity::Res_Car>()) spawner->maxaicars = limit;
            const Clock::time_point t0 = Clock::now();
            world.Step(kFrame);
            report.AfterFrame(frameIndex++);
            stepSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        };
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
        physicsSeconds = navSeconds = stepSeconds = 0.0;
        double cars = 0.0;
        for (auto _ : state) {
            frame();
            cars += static_cast<double>(fc::GameObject::FindGameObjectsWithTag(firecity::Tags::tagcar).size());
        }
        const auto frames = static_cast<double>(state.iterations());
        const double logic = stepSeconds - physicsSeconds - navSeconds;
        state.counters["logic_ms"] = 1e3 * logic / frames;
        state.counters["physics_ms"] = 1e3 * physicsSeconds / frames;
        state.counters["nav_ms"] = 1e3 * navSeconds / frames;
        state.counters["busy_ms"] = 1e3 * stepSeconds / frames;
        state.counters["cars"] = cars / frames;
        state.counters["walkers"] = static_cast<double>(fc::FindObjectsOfType<firecity::AI>().size());
        state.counters["x_realtime"] = frames * kFrame / stepSeconds;
        busyPerFrame[limit] = 1e3 * stepSeconds / frames;
        if (busyPerFrame.count(10) != 0 && limit != 10)
            state.counters["growth_from_10"] = busyPerFrame[limit] / busyPerFrame[10];
    }
    fc::PlayerPrefs::Close();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_CityFrame)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
