// Soak: the headless autopilot plays across every scene for a long stretch of
// game time, with random touches, keys and clicks on top of its own play.
// At intervals it checks that no transform holds a NaN or an absurd value,
// that memory stays within a bound once warmed up, and how the cost of a
// frame moves over the run; at the end it prints a summary.
//
//   soak --minutes 4 --scene-minutes 0.5  (the suite: a few minutes of game time)
//   soak --minutes 600 --check-timing     (make soak: ten hours; frame cost must not drift)
//
// Exits 1 on a fault (a bad transform, memory past its bound, with
// --check-timing a frame cost more than three times its first figure).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_driver.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
// Tuning of the run, with why.
constexpr int kCheckEvery = 600;               // frames: ten seconds of game time between checks
constexpr float kAbsurd = 1.0e6f;              // metres: no object of a town is ever this far out
constexpr long kMemorySlackBytes = 96L << 20;  // growth allowed after warm-up, beyond 25 %
constexpr double kDriftFactor = 3.0;           // a frame costing this many times its first figure is drift
constexpr int kWarmUpScenes = 7;               // every scene loaded once, nav caches made

struct Settings {
    double minutes = 4;
    double sceneMinutes = 2;  // game time in one scene before the next loads
    unsigned seed = 11;
    bool checkTiming = false;
};

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

bool Finite(const fc::Vector3& v, float limit) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) < limit &&
           std::fabs(v.y) < limit && std::fabs(v.z) < limit;
}

// The first object whose transform holds a NaN or an absurd value, or empty.
std::string BadTransform() {
    for (const auto& go : fc::World::Get().objects()) {
        if (go == nullptr) continue;
        const fc::Transform& t = go->transform();
        const fc::Quaternion q = t.rotation();
        const bool rotationOk = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
        if (!Finite(t.position(), kAbsurd) || !rotationOk || !Finite(t.localScale(), kAbsurd))
            return go->name() + " at (" + std::to_string(t.position().x) + ", " + std::to_string(t.position().y) +
                   ", " + std::to_string(t.position().z) + ")";
    }
    return {};
}

// Random hands on top of the autopilot's: a finger, a key, a click now and then.
class Noise {
public:
    explicit Noise(unsigned seed) : random_(seed) {}
    void BeforeFrame() {
        static constexpr fc::KeyCode kKeys[] = {
            fc::KeyCode::UpArrow, fc::KeyCode::DownArrow, fc::KeyCode::LeftArrow, fc::KeyCode::RightArrow,
            fc::KeyCode::W,       fc::KeyCode::A,         fc::KeyCode::S,         fc::KeyCode::D,
            fc::KeyCode::Space,   fc::KeyCode::E,         fc::KeyCode::C,         fc::KeyCode::P,
            fc::KeyCode::Escape,  fc::KeyCode::Return,    fc::KeyCode::PageUp,    fc::KeyCode::PageDown,
            fc::KeyCode::Mouse0,  fc::KeyCode::Alpha1,    fc::KeyCode::R,         fc::KeyCode::G};
        if (keyLeft_ > 0 && --keyLeft_ == 0) fc::Input::SetKey(key_, false);
        if (keyLeft_ == 0 && Chance(120)) {
            key_ = kKeys[Draw(0, static_cast<int>(std::size(kKeys)) - 1)];
            keyLeft_ = Draw(1, 40);
            fc::Input::SetKey(key_, true);
        }
        if (Chance(400)) {
            fc::UiDriver::ClickAt(
                {static_cast<float>(Draw(0, fc::Screen::width())), static_cast<float>(Draw(0, fc::Screen::height()))});
            ++clicks;
        }
        if (Chance(200)) fc::Input::SetAxis("Horizontal", static_cast<float>(Draw(-100, 100)) / 100.0f, "soak");
        if (Chance(200)) fc::Input::SetAxis("Horizontal", 0.0f, "soak");
    }
    int clicks = 0;

private:
    int Draw(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool Chance(int oneIn) { return Draw(1, oneIn) == 1; }
    std::mt19937 random_;
    fc::KeyCode key_ = fc::KeyCode::None;
    int keyLeft_ = 0;
};

bool Parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--check-timing") {
            s.checkTiming = true;
        } else if (flag == "--minutes" && i + 1 < argc) {
            s.minutes = std::atof(argv[++i]);
        } else if (flag == "--scene-minutes" && i + 1 < argc) {
            s.sceneMinutes = std::atof(argv[++i]);
        } else if (flag == "--seed" && i + 1 < argc) {
            s.seed = static_cast<unsigned>(std::atoll(argv[++i]));
        } else {
            return false;
        }
    }
    return s.minutes > 0 && s.sceneMinutes > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!Parse(argc, argv, settings)) {
        std::fprintf(stderr, "usage: soak [--minutes M] [--scene-minutes M] [--seed S] [--check-timing]\n");
        return 2;
    }
    fc::Debug::SetEchoLevel(fc::LogLevel::Error);
    fc::Debug::SetEcho(false);
    char pattern[] = "/tmp/firecity-soak-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 2;
    const fs::path dataDir = pattern;
    fc::Application::SetDataDir(dataDir);
    fc::PlayerPrefs::Open(dataDir);
    fc::NavMesh::SetDiskCacheFolder(dataDir / "cache");
    fc::Random::InitState(settings.seed);

    fc::World world;
    firecity::content::RegisterScenes();
    int autopilotLines = 0;
    firecity::app::AttachAutopilot(world, [&](const std::string&) { ++autopilotLines; });
    std::vector<std::string> scenes = world.SceneNames();
    // The fire missions are the heart of the game: every other scene turn is theirs.
    std::vector<std::string> order;
    for (const std::string& s : scenes)
        if (s != "GameMenu") order.insert(order.end(), {"GameMenu", s});
    world.LoadSceneNow("GameMenu");

    Noise noise(settings.seed);
    const long frames = std::lround(settings.minutes * 60.0 / kFrame);
    const long sceneFrames = std::max(1L, std::lround(settings.sceneMinutes * 60 / kFrame));
    int faults = 0, checks = 0, loads = 1;
    long baseline = 0, peak = 0;
    struct Cost {
        int windows = 0;
        double first = 0, last = 0;  // ms a frame
    };
    std::map<std::string, Cost> costs;
    int loadsAtWindow = loads;
    std::size_t mostObjects = 0;
    Clock::time_point windowStart = Clock::now();
    size_t next = 0;
    for (long frame = 1; frame <= frames; ++frame) {
        noise.BeforeFrame();
        world.Step(kFrame);
        if (frame % sceneFrames == 0) {
            world.RequestLoad(order[next++ % order.size()]);
            ++loads;
        }
        if (frame % kCheckEvery != 0) continue;
        ++checks;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - windowStart).count() / kCheckEvery;
        windowStart = Clock::now();
        // A window with a scene load in it measures the load, not the frames.
        if (loads != loadsAtWindow) {
            loadsAtWindow = loads;
        } else {
            Cost& cost = costs[world.sceneName()];
            if (cost.windows++ == 0) cost.first = ms;
            cost.last = ms;
        }
        mostObjects = std::max(mostObjects, world.objects().size());
        if (const std::string bad = BadTransform(); !bad.empty()) {
            ++faults;
            std::printf("frame %ld (%s): a transform holds a NaN or an absurd value: %s\n", frame,
                        world.sceneName().c_str(), bad.c_str());
        }
        const long rss = ResidentBytes();
        if (loads > kWarmUpScenes && baseline == 0) baseline = rss;
        peak = std::max(peak, rss);
        if (baseline > 0 && rss > baseline + baseline / 4 + kMemorySlackBytes) {
            ++faults;
            std::printf("frame %ld (%s): memory grew from %ld MB after warm-up to %ld MB\n", frame,
                        world.sceneName().c_str(), baseline >> 20, rss >> 20);
            baseline = rss;  // said once per step up
        }
    }
    std::printf(
        "soak: %.2f hours of game time (%ld frames), %d scene loads, %d checks, %d autopilot lines, %d random "
        "clicks, at most %zu objects\n",
        static_cast<double>(frames) * kFrame / 3600.0, frames, loads, checks, autopilotLines, noise.clicks,
        mostObjects);
    std::printf("soak: memory %ld MB after warm-up, %ld MB at most\n", baseline >> 20, peak >> 20);
    for (const auto& [scene, cost] : costs) {
        const bool drift = cost.last > cost.first * kDriftFactor;
        std::printf("soak: %s %.3f ms a frame at first, %.3f at the end, over %d windows%s\n", scene.c_str(),
                    cost.first, cost.last, cost.windows, drift ? " (drift)" : "");
        if (drift && settings.checkTiming) ++faults;
    }
    std::printf("soak: %d faults\n", faults);
    fc::PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    return faults == 0 ? 0 : 1;
}
