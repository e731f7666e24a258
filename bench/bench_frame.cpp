// One frame of the game scene in the desktop window at 1280 x 720, with the
// autopilot driving, split into game logic, physics and drawing. Drawing is
// the 3D scene, the flat layer through ImGui and showing the frame, waited
// for to the end (glFinish) so a software renderer's work is counted whole.
//
// Needs a display; under Xvfb with Mesa's software renderer:
//   xvfb-run -a -s '-screen 0 1280x720x24' env LIBGL_ALWAYS_SOFTWARE=1 bench/bench_frame
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/autopilot/autopilot.h"
#include "content/scenes.h"
#include "engine/backends/sdl/desktop.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;  // past the fade-in, the engine under way

double physicsSeconds = 0.0;
Clock::time_point physicsStart;

// Made just before and just after the physics world, so their fixed steps bracket its own.
struct PhysicsClockStart final : fc::WorldSystem {
    void FixedStep(float) override { physicsStart = Clock::now(); }
};
struct PhysicsClockStop final : fc::WorldSystem {
    void FixedStep(float) override {
        physicsSeconds += std::chrono::duration<double>(Clock::now() - physicsStart).count();
    }
};

// Every thread's processor time, the renderer's own threads included: the work a frame costs, whatever the load.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_GameMenuFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "firecity-bench-frame";
    std::filesystem::remove_all(data);
    fc::Application::SetDataDir(data);
    fc::PlayerPrefs::Open(fc::Application::persistentDataPath());
    fc::Debug::SetEchoLevel(fc::LogLevel::Error);
    fc::Random::InitState(1);
    {
        fc::World world;
        world.System<PhysicsClockStart>();
        world.System<fc::PhysicsWorld>();
        world.System<PhysicsClockStop>();
        firecity::content::RegisterScenes();

        fc::Desktop::Settings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.mute = true;
        settings.vsync = false;
        settings.finishDrawing = true;
        std::unique_ptr<fc::Desktop> desktop;
        try {
            desktop = std::make_unique<fc::Desktop>(settings);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        desktop->Attach(world);
        world.System<firecity::app::AutopilotSystem>();
        world.LoadSceneNow("GameMenu");

        double presentSeconds = 0.0, stepSeconds = 0.0;
        const auto frame = [&] {
            desktop->PollEvents();
            const Clock::time_point t0 = Clock::now();
            world.Step(kFrame);
            const Clock::time_point t1 = Clock::now();
            desktop->Present(world);
            stepSeconds += std::chrono::duration<double>(t1 - t0).count();
            presentSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
        };
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
        desktop->ResetTimings();
        physicsSeconds = presentSeconds = stepSeconds = 0.0;

        const double cpuStart = ProcessCpuSeconds();
        for (auto _ : state) frame();
        const double cpu = ProcessCpuSeconds() - cpuStart;

        const auto frames = static_cast<double>(state.iterations());
        const fc::Desktop::Timings& t = desktop->timings();
        const double draw = t.scene + t.ui + presentSeconds;
        const double logic = stepSeconds - t.scene - t.ui - physicsSeconds;
        const double total = stepSeconds + presentSeconds;
        state.counters["logic_ms"] = 1e3 * logic / frames;
        state.counters["physics_ms"] = 1e3 * physicsSeconds / frames;
        state.counters["draw_ms"] = 1e3 * draw / frames;
        state.counters["scene_ms"] = 1e3 * t.scene / frames;
        state.counters["shadows_ms"] = 1e3 * t.shadows / frames;
        state.counters["ui_ms"] = 1e3 * t.ui / frames;
        state.counters["logic_share"] = logic / total;
        state.counters["physics_share"] = physicsSeconds / total;
        state.counters["draw_share"] = draw / total;
        state.counters["draw_fps"] = frames / draw;
        state.counters["frame_fps"] = frames / total;
        state.counters["cpu_ms"] = 1e3 * cpu / frames;
        state.counters["draw_calls"] = static_cast<double>(t.drawCalls) / frames;
        state.counters["instances"] = static_cast<double>(t.instances) / frames;
        state.counters["casters"] = static_cast<double>(t.shadowCasters) / frames;
        state.counters["shadow_redraw_share"] = static_cast<double>(t.shadowRedraws) / frames;
    }
    fc::PlayerPrefs::Close();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
