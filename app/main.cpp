// firecity: the game. With a display it opens the window; headless (or with
// no display) it runs a scene for a number of frames at a fixed frame time and
// prints what changes on screen.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/headless_runner.h"
#include "app/input_tape.h"
#include "app/options.h"
#include "content/game_scene/pedestrians.h"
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

    // A replay takes its seed, scene and screen from the record.
    std::unique_ptr<firecity::app::TapeReplayer> replayer;
    if (!o.replay.empty()) {
        auto in = std::make_unique<std::ifstream>(o.replay, std::ios::binary);
        if (!*in) {
            std::cerr << "firecity: --replay: cannot read '" << o.replay << "'\n";
            return 2;
        }
        replayer = std::make_unique<firecity::app::TapeReplayer>(std::move(in), o.replay);
        std::string error;
        if (!replayer->Open(error)) {
            std::cerr << "firecity: " << error << "\n";
            return 2;
        }
        const auto& header = replayer->header();
        if (!world.HasScene(header.scene)) {
            std::cerr << "firecity: the record '" << o.replay << "' starts in the scene '" << header.scene
                      << "', which this game does not have. Valid scenes: " << JoinNames(world.SceneNames()) << "\n";
            return 2;
        }
        o.scene = header.scene;
        o.seed = header.seed;
        o.width = header.width;
        o.height = header.height;
        o.fullscreen = header.fullscreen;
        if (o.dataDir.empty()) {
            // Never over the player's own progress: a folder of its own.
            char folder[] = "/tmp/firecity-replay-XXXXXX";
            if (mkdtemp(folder) == nullptr) {
                std::cerr << "firecity: --replay: cannot make a folder for the replay's progress\n";
                return 2;
            }
            o.dataDir = folder;
            std::cerr << "firecity: the replay keeps its progress in " << o.dataDir << "\n";
        }
    }
    firecity::content::SetPedestrians(o.pedestrians);
    // An advert's timing is not input: a recorded window game shows no interstitials.
    if (!o.record.empty()) o.noAds = true;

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

    // The progress a record starts from: kept in it, or put back before anything reads it.
    std::unique_ptr<firecity::app::TapeRecorder> recorder;
    firecity::app::Tape tape;
    if (replayer) {
        if (!fc::PlayerPrefs::Entries().empty()) {
            std::cerr << "firecity: --data-dir '" << o.dataDir
                      << "' already holds progress; a replay starts from the progress in its record, so give it an "
                         "empty folder\n";
            fc::PlayerPrefs::Close();
            return 2;
        }
        for (const auto& entry : replayer->header().prefs) {
            if (entry.value.type == fc::PrefStore::Value::Type::Int)
                fc::PlayerPrefs::SetInt(entry.key, entry.value.intValue);
            else
                fc::PlayerPrefs::SetFloat(entry.key, entry.value.floatValue);
        }
        tape.replayer = replayer.get();
    }
    if (!o.record.empty()) {
        firecity::app::TapeHeader header;
        header.seed = seed;
        header.scene = o.scene;
        header.width = o.width;
        header.height = o.height;
        header.fullscreen = o.fullscreen;
        header.prefs = fc::PlayerPrefs::Entries();
        recorder = std::make_unique<firecity::app::TapeRecorder>(o.record, header);
        if (!recorder->ok()) {
            std::cerr << "firecity: --record: cannot write '" << o.record << "'\n";
            fc::PlayerPrefs::Close();
            return 2;
        }
        tape.recorder = recorder.get();
    }
    firecity::app::Tape* const tapeInUse = tape.recorder != nullptr || tape.replayer != nullptr ? &tape : nullptr;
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
        if (const std::optional<int> shown = firecity::app::RunWindow(o, world, tapeInUse)) {
            status = *shown;
        } else {
            o.headless = true;  // the window runner said why, in one line
        }
    }
#endif
    if (o.headless) status = firecity::app::RunHeadless(o, world, tapeInUse);
    if (replayer && !replayer->problem().empty()) {
        std::cerr << "firecity: " << replayer->problem() << "\n";
        if (status == 0) status = 1;
    }
    fc::PlayerPrefs::Close();
    fc::Debug::SetLogFile("");
    return status;
}
