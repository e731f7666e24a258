// One frame of the game scene in the desktop window at 1280 x 720, with the
// autopilot driving, at the render scale the game starts that window at. The
// frame rate is of frames played as the game plays them (shown, waited for);
// then a shorter run waits for the GPU after each part (glFinish), so a
// software renderer's work is counted whole, and splits the frame into game
// logic, physics, drawing and, of the drawing, the sun's shadows.
//
// Run plainly (also from make bench) it measures twice, with the renderer's
// own thread count and with LP_NUM_THREADS=2, each in a process of its own
// (under xvfb-run when there is no display), and prints both beside their
// targets. FC_RENDER_SCALE=1 measures at the full resolution instead.
//   bench/bench_frame
//   xvfb-run -a -s '-screen 0 1280x720x24' bench/bench_frame --one   # one run, Google Benchmark's report
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/autopilot/autopilot.h"
#include "content/scenes.h"
#include "engine/backends/sdl/desktop.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_settings.h"
#include "engine/scene/world.h"
#include "game/flow/game_options.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;  // past the fade-in, the engine under way
constexpr int kSplitFrames = 120;   // the run that waits after each part

double physicsSeconds = 0.0;
Clock::time_point physicsStart;

// Made just before and just after the physics world, in its phase, so their fixed steps bracket its own.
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
        std::unique_ptr<fc::Desktop> desktop;
        try {
            desktop = std::make_unique<fc::Desktop>(settings);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        desktop->Attach(world);
        // The render scale the game starts a window at on this renderer.
        fc::RenderSettings::renderScale =
            desktop->softwareRenderer() ? firecity::GameOptions::kSoftwareRender : firecity::GameOptions{}.renderScale;
        // FC_RENDER_SCALE=1 compares with the full resolution.
        if (const char* scale = std::getenv("FC_RENDER_SCALE"))
            fc::RenderSettings::renderScale = std::clamp(std::strtof(scale, nullptr), 0.25f, 1.0f);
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
        presentSeconds = stepSeconds = 0.0;

        const double cpuStart = ProcessCpuSeconds();
        for (auto _ : state) frame();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const auto frames = static_cast<double>(state.iterations());
        const double played = stepSeconds + presentSeconds;
        const fc::Desktop::Timings counts = desktop->timings();

        // The split: each part waited for to its end.
        desktop->SetFinishDrawing(true);
        desktop->ResetTimings();
        physicsSeconds = presentSeconds = stepSeconds = 0.0;
        for (int i = 0; i < kSplitFrames; ++i) frame();
        const fc::Desktop::Timings& t = desktop->timings();
        const double split = static_cast<double>(kSplitFrames);
        const double draw = t.scene + t.ui + presentSeconds;
        const double logic = stepSeconds - t.scene - t.ui - physicsSeconds;
        const double total = stepSeconds + presentSeconds;

        state.counters["frame_fps"] = frames / played;
        state.counters["frame_ms"] = 1e3 * played / frames;
        state.counters["cpu_ms"] = 1e3 * cpu / frames;
        state.counters["logic_ms"] = 1e3 * logic / split;
        state.counters["physics_ms"] = 1e3 * physicsSeconds / split;
        state.counters["draw_ms"] = 1e3 * draw / split;
        state.counters["scene_ms"] = 1e3 * t.scene / split;
        state.counters["shadows_ms"] = 1e3 * t.passes.shadows / split;
        state.counters["ui_ms"] = 1e3 * t.ui / split;
        // The passes again in processor time (every thread's), steadier than the clock on a busy machine.
        const auto pass = [&](const char* name, double fc::PassTimes::*p) {
            state.counters[std::string(name) + "_ms"] = 1e3 * (t.passes.*p) / split;
            state.counters[std::string(name) + "_cpu_ms"] = 1e3 * (t.passesCpu.*p) / split;
        };
        pass("depth", &fc::PassTimes::depth);
        pass("lit", &fc::PassTimes::lit);
        pass("sky", &fc::PassTimes::sky);
        pass("effects", &fc::PassTimes::effects);
        pass("upscale", &fc::PassTimes::upscale);
        state.counters["shadows_cpu_ms"] = 1e3 * t.passesCpu.shadows / split;
        state.counters["draw_share"] = draw / total;
        const char* threads = std::getenv("LP_NUM_THREADS");
        state.counters["render_scale"] = fc::RenderSettings::renderScale;
        state.counters["renderer_threads"] = threads != nullptr ? std::atof(threads) : -1;  // -1: the driver's choice
        state.counters["software"] = desktop->softwareRenderer() ? 1 : 0;
        state.counters["draw_calls"] = static_cast<double>(counts.drawCalls) / frames;
        state.counters["instances"] = static_cast<double>(counts.instances) / frames;
        state.counters["triangles"] = static_cast<double>(counts.triangles) / frames;
        state.counters["casters"] = static_cast<double>(counts.shadowCasters) / frames;
        state.counters["shadow_redraw_share"] = static_cast<double>(counts.shadowRedraws) / frames;
    }
    fc::PlayerPrefs::Close();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

namespace {

// A counter of a child run's JSON report; NaN when it is missing.
double Counter(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const size_t at = json.find(key);
    return at == std::string::npos ? std::nan("") : std::strtod(json.c_str() + at + key.size(), nullptr);
}

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Both thread counts, each in a process of its own (the driver reads its thread count once).
int RunBoth(const char* self) {
    const bool display = std::getenv("DISPLAY") != nullptr;
    if (!display && std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        std::printf("bench_frame: no display and no xvfb-run: skipped\n");
        return 0;
    }
    const std::string wrap = display ? "" : "xvfb-run -a -s '-screen 0 1280x720x24' ";
    struct Case {
        const char* label;
        const char* env;
        double target;
    };
    const Case cases[] = {{"the driver's own thread count", "", 60.0}, {"LP_NUM_THREADS=2", "LP_NUM_THREADS=2 ", 30.0}};
    double load[3] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
        std::fclose(f);
    }
    std::printf("Frame of GameMenu in the window at 1280x720, autopilot driving; machine load %.1f at the start\n",
                load[0]);
    std::printf("%-32s %7s %8s %7s %9s %10s %8s %9s %8s %6s\n", "renderer threads", "fps", "target", "frame", "drawing",
                "of which", "logic", "physics", "cpu", "scale");
    std::printf("%-32s %7s %8s %7s %9s %10s %8s %9s %8s %6s\n", "", "", "", "ms", "ms", "shadows", "ms", "ms", "ms",
                "");
    int failures = 0;
    for (const Case& c : cases) {
        const std::string json =
            Run(wrap + "env " + c.env + "'" + self + "' --one --benchmark_format=json 2>/dev/null");
        const double fps = Counter(json, "frame_fps");
        if (std::isnan(fps)) {
            std::printf("%-32s the run failed\n", c.label);
            ++failures;
            continue;
        }
        const std::string target =
            std::string(fps >= c.target ? "ok >= " : "NOT >= ") + std::to_string(static_cast<int>(c.target));
        std::printf("%-32s %7.1f %8s %7.1f %9.1f %10.1f %8.2f %9.3f %8.1f %6.2f\n", c.label, fps, target.c_str(),
                    Counter(json, "frame_ms"), Counter(json, "draw_ms"), Counter(json, "shadows_ms"),
                    Counter(json, "logic_ms"), Counter(json, "physics_ms"), Counter(json, "cpu_ms"),
                    Counter(json, "render_scale"));
        std::printf(
            "%-32s passes, ms on the clock (processor): shadows %.1f (%.1f), depth %.1f (%.1f), lit %.1f (%.1f),\n"
            "%-32s sky %.1f (%.1f), effects %.1f (%.1f), upscale %.1f (%.1f); %.0f triangles lit\n",
            "", Counter(json, "shadows_ms"), Counter(json, "shadows_cpu_ms"), Counter(json, "depth_ms"),
            Counter(json, "depth_cpu_ms"), Counter(json, "lit_ms"), Counter(json, "lit_cpu_ms"), "",
            Counter(json, "sky_ms"), Counter(json, "sky_cpu_ms"), Counter(json, "effects_ms"),
            Counter(json, "effects_cpu_ms"), Counter(json, "upscale_ms"), Counter(json, "upscale_cpu_ms"),
            Counter(json, "triangles"));
    }
    std::printf(
        "fps: frames as the game plays them; drawing, shadows, logic, physics and the passes from a run\n"
        "that waits for each part to end; cpu and processor: every thread's processor time a frame\n");
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "--one") return RunBoth(argv[0]);
    // The single run: Google Benchmark's own report, with its flags after --one.
    argv[1] = argv[0];
    int count = argc - 1;
    benchmark::Initialize(&count, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
