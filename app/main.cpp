// firecity: the game. With a display it opens the window; headless (or with
// no display) it runs a scene for a number of frames at a fixed frame time and
// prints what changes on screen.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/headless_runner.h"
#include "app/options.h"
#if FC_HAVE_WINDOW
#include "app/window_runner.h"
#endif
#include "content/key_bindings.h"
#include "content/scenes.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "game/combat/game_controller.h"
#include "game/firetruck/control.h"
#include "game/flow/game_options.h"

namespace {

using firecity::app::Options;

constexpr const char* kLogFileName = "firecity.log";

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The whole log of this run goes to <data dir>/firecity.log, the last run's replacing the one before.
void OpenLogFile(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / kLogFileName).string();
    if (!fc::Debug::SetLogFile(path)) fc::Debug::LogWarning("The log cannot be written to " + path);
}

}  // namespace

int main(int argc, char** argv) {
    fc::Application::SetProductName("Fire City", "firecity");
    fc::World world;
    firecity::content::RegisterScenes();
    const auto parsed =
        firecity::app::ParseOptions(argc, argv, {std::string(firecity::content::FirstScene()), world.SceneNames()});
    if (parsed.exitCode) return *parsed.exitCode;
    Options o = parsed.options;
    fc::Debug::SetEchoLevel(o.verbose ? fc::LogLevel::Info : fc::LogLevel::Warning);
    // Said at every start and every return to the wheel: the file keeps them, the terminal only when verbose.
    fc::Debug::SetRoutineTexts(
        {std::string(firecity::Control::kInVehicleLog), std::string(firecity::GameController::kLoadedLevelLog)});

    const bool hasDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!o.headless && !hasDisplay) {
        std::cerr << "firecity: no display found (DISPLAY is not set), running headless for "
                  << firecity::app::HeadlessFrames(o) << " frames\n";
        o.headless = true;
    }
#if !FC_HAVE_WINDOW
    if (!o.headless) {
        std::cerr << "firecity: built without the desktop window, running headless for "
                  << firecity::app::HeadlessFrames(o) << " frames\n";
        o.headless = true;
    }
#endif

    if (!world.HasScene(o.scene)) {
        std::cerr << "firecity: unknown scene '" << o.scene << "'. Valid scenes: " << JoinNames(world.SceneNames())
                  << "\n";
        return 2;
    }

    // Headless runs repeat by default; a window game draws a fresh seed unless told.
    const bool repeatable = o.headless || !o.screenshot.empty();
    const uint32_t seed =
        o.seed ? *o.seed
               : (repeatable ? 1u : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    fc::Random::InitState(seed);
    if (!o.dataDir.empty()) fc::Application::SetDataDir(o.dataDir);
    OpenLogFile(fc::Application::persistentDataPath());
    fc::PlayerPrefs::Open(fc::Application::persistentDataPath());
    // Navigation meshes built once are read back on the next launch.
    fc::NavMesh::SetDiskCacheFolder(fc::Application::persistentDataPath() / "cache");
    // The player's options, before the first scene: the volumes follow them from here on.
    firecity::Options::Load(firecity::content::DesktopActionNames());
    firecity::Options::Listen([](const firecity::GameOptions& options) {
        fc::AudioListener::volume = options.masterVolume;
        fc::AudioListener::musicVolume = options.musicVolume;
        fc::AudioListener::effectsVolume = options.effectsVolume;
    });
    fc::Screen::SetResolution(o.width, o.height, o.fullscreen);

    int status = 0;
#if FC_HAVE_WINDOW
    if (!o.headless) {
        if (const std::optional<int> shown = firecity::app::RunWindow(o, world)) {
            status = *shown;
        } else {
            o.headless = true;  // the window runner said why, in one line
        }
    }
#endif
    if (o.headless) status = firecity::app::RunHeadless(o, world);
    fc::PlayerPrefs::Close();
    fc::Debug::SetLogFile("");
    return status;
}
