#pragma once
// Test scaffolding for the town's population: a driving controller that
// keeps its hands off, one-step frames, registered stand-in prefabs for the
// car models and effects, and a way to make the shared generator's next draw
// come out as a test needs.
#include <string>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/firetruck/control.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {

class HandsOffControl : public Control {
public:
    void Start() override {}
    void Update() override {}
};

class CityFixture : public fc::test::WorldFixture {
protected:
    static constexpr float kPhysicsStep = 0.02f;

    void TearDown() override {
        fc::Resources::Clear();
        WorldFixture::TearDown();
    }
    // One frame holding exactly one physics step.
    void PhysicsStep(int steps = 1) { Step(steps, kPhysicsStep); }

    // An object with a unit box collider at a place.
    fc::Collider& Touching(const std::string& name, fc::Vector3 at = {}, bool trigger = false) {
        fc::GameObject* go = Make(name);
        go->transform().setPosition(at);
        auto* box = go->AddComponent<fc::BoxCollider>();
        box->isTrigger = trigger;
        return *box;
    }
    // Registers a prefab that records its path as its tag prefix, so a test sees which one was loaded.
    static void RegisterMarker(const std::string& path, const std::string& tag) {
        fc::Resources::Register(path, [tag](fc::GameObject& root) { root.setTag(tag); });
    }
    // Draws (and throws away) from the shared generator until its next integer
    // draw in [lo, hi) will be `want`.
    static void NextIntDrawIs(int lo, int hi, int want) {
        for (int guard = 0; guard < 10000; ++guard) {
            const fc::Random::State before = fc::Random::state();
            if (fc::Random::Range(lo, hi) == want) {
                fc::Random::setState(before);
                return;
            }
        }
        FAIL() << "no draw of " << want;
    }
};

}  // namespace firecity::test
