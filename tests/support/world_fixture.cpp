/*
 * Puts the engine's global state into a known condition around each test and drives one world by
 * hand. SetUp creates the world last and TearDown destroys it first, so the log capture, the
 * preference store and the data folder are in place for the world's whole life. RestartWorld
 * repeats just the world, statics and input part of this.
 */
#include "tests/support/world_fixture.h"

#include "engine/core/random.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"

namespace fc::test {

void WorldFixture::SetUp() {
    Debug::SetEchoLevel(LogLevel::Error);
    log_ = std::make_unique<LogCapture>();
    Input::Reset();
    Random::InitState(1);
    Statics::ResetAll();
    Application::SetDataDir(dir_.path());
    PlayerPrefs::Open(dir_.path());
    world_ = std::make_unique<World>();
}

void WorldFixture::TearDown() {
    world_.reset();
    PlayerPrefs::Close();
    Application::SetDataDir({});
    Statics::ResetAll();
    Input::Reset();
    log_.reset();
}

void WorldFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world_->Step(dt);
}

void WorldFixture::StepSeconds(float seconds, float dt) {
    // The small subtraction keeps rounding error from adding a frame: a quotient of 30.00001 gives
    // 30 frames, not 31.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    Step(frames, dt);
}

void WorldFixture::LoadScene(const std::string& name) {
    world_->LoadSceneNow(name);
}

GameObject* WorldFixture::Make(const std::string& name) {
    return world_->CreateObject(name);
}

void WorldFixture::RestartWorld() {
    world_.reset();
    Statics::ResetAll();
    Input::Reset();
    world_ = std::make_unique<World>();
}

void WorldFixture::ReopenStore() {
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir_.path());
}

}  // namespace fc::test
