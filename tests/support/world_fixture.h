#pragma once
// The world fixture: a fresh world, preference store and log capture per
// test, frames stepped at a fixed frame time, and input set by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "tests/support/temp_dir.h"

namespace fc::test {

class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1, float dt = kFrame);
    // Steps whole frames until at least this much unscaled time has passed.
    void StepSeconds(float seconds, float dt = kFrame);
    void LoadScene(const std::string& name);  // loads at once, as at start-up

    GameObject* Make(const std::string& name = "GameObject");
    template <class T>
    T* MakeWith(const std::string& name = "GameObject") {
        return Make(name)->AddComponent<T>();
    }

    // A fresh world, keeping the same store and log (for tests of a relaunch).
    void RestartWorld();
    // Closes and reopens the preference store, as a new run of the game would.
    void ReopenStore();

    World& world() { return *world_; }
    const LogCapture& log() const { return *log_; }
    const TempDir& dataDir() const { return dir_; }

private:
    TempDir dir_;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<World> world_;
};

}  // namespace fc::test
