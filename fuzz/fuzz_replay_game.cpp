// Fuzz target: input event streams fed to the game scene through the replay
// path. The input is the body of a record (after a fixed header); the game
// scene plays it for up to a few seconds of game time. Whatever the stream
// holds (touches anywhere, any keys, axes far out of range, clicks on any
// object), the game must not crash, and no transform may turn NaN.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/input_tape.h"
#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"

namespace {
constexpr int kMostFrames = 240;

fc::World& TheWorld() {
    static fc::World* world = [] {
        fc::Debug::SetEcho(false);
        char pattern[] = "/tmp/firecity-fuzz-game-XXXXXX";
        const char* made = mkdtemp(pattern);
        fc::Application::SetDataDir(made != nullptr ? made : "/tmp");
        auto* w = new fc::World();
        firecity::content::RegisterScenes();
        return w;
    }();
    return *world;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fc::World& world = TheWorld();
    fc::Input::Reset();
    fc::PlayerPrefs::Open(fc::Application::persistentDataPath());
    const std::string body(reinterpret_cast<const char*>(data), size);
    auto in = std::make_unique<std::istringstream>("firecity-input 1\nseed 1\nscene GameMenu\nstart\nhands\n" + body);
    firecity::app::TapeReplayer replayer(std::move(in), "fuzz");
    std::string error;
    if (!replayer.Open(error)) __builtin_trap();
    fc::Random::InitState(1);
    firecity::app::Tape tape;
    tape.replayer = &replayer;
    tape.Attach(world);
    world.LoadSceneNow("GameMenu");
    for (int frame = 0; frame < kMostFrames; ++frame) {
        float dt = 1.0f / 60.0f;
        if (!tape.BeforeFrame(dt)) break;
        world.Step(dt);
    }
    for (const auto& go : world.objects()) {
        const fc::Vector3 p = go->transform().position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) __builtin_trap();
    }
    fc::PlayerPrefs::Close();
    return 0;
}
