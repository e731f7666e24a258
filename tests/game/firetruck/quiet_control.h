#pragma once
// Test scaffolding for the fire-engine components: a driving controller that
// keeps its hands off (its start and per-frame step do nothing, so a test
// sets exactly the fields a component reads), and a fixture that puts the
// screen back after tests that change it.
#include "engine/platform/screen.h"
#include "game/firetruck/control.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {

class QuietControl : public Control {
public:
    void Start() override {}
    void Update() override {}
};

class FiretruckFixture : public fc::test::WorldFixture {
protected:
    static constexpr float kPhysicsStep = 0.02f;

    void TearDown() override {
        fc::Screen::Reset();
        WorldFixture::TearDown();
    }

    QuietControl* MakeControl() { return MakeWith<QuietControl>("Control"); }
    // One frame holding exactly one physics step.
    void PhysicsStep(int steps = 1) { Step(steps, kPhysicsStep); }
};

}  // namespace firecity::test
