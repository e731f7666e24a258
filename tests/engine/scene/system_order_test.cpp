// The frame's systems run in the order of their phases, whichever was made
// first; systems of one phase in the order they were made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

// One log shared by both tests. The static outlives each test, so a test clears it before it
// steps; the whole vector is compared, and names left from an earlier run would fail it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Both parameters are part of the type, so Probe<Game, 1> and Probe<Game, 2> can be two separate
// systems of the same phase. The tag then tells them apart in the log.
template <SystemPhase P, int Tag>
class Probe : public WorldSystem {
public:
    SystemPhase phase() const override { return P; }
    void BeforeUpdate() override { Calls().push_back(Name()); }
    void AfterSceneLoad() override { Calls().push_back(Name()); }
    static std::string Name() { return std::to_string(static_cast<int>(P)) + "." + std::to_string(Tag); }
};

// Makes a physics-phase system the first time it runs, from inside the hook.
class Maker : public WorldSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Players; }
    void BeforeUpdate() override {
        Calls().push_back("maker");
        // This runs in each frame, yet the second frame's expected log holds the physics name
        // once, so the second call must find the system already made.
        World::Get().System<Probe<SystemPhase::Physics, 9>>();
    }
};

using SystemOrder = test::WorldFixture;

// Game 1 and Game 2 are made with Players between them and Physics after them, so making order
// alone could not give the expected list.
TEST_F(SystemOrder, HooksRunByPhaseThenByMaking) {
    Calls().clear();
    world().System<Probe<SystemPhase::Drawing, 1>>();
    world().System<Probe<SystemPhase::Game, 1>>();
    world().System<Probe<SystemPhase::Players, 1>>();
    world().System<Probe<SystemPhase::Game, 2>>();
    world().System<Probe<SystemPhase::Physics, 1>>();
    Step();
    const auto name = [](SystemPhase p, int tag) {
        return std::to_string(static_cast<int>(p)) + "." + std::to_string(tag);
    };
    EXPECT_EQ(Calls(), (std::vector<std::string>{name(SystemPhase::Players, 1), name(SystemPhase::Physics, 1),
                                                 name(SystemPhase::Game, 1), name(SystemPhase::Game, 2),
                                                 name(SystemPhase::Drawing, 1)}));
}

TEST_F(SystemOrder, ASystemMadeInAHookOfALaterPhaseRunsInThatPass) {
    Calls().clear();
    world().System<Maker>();
    world().System<Probe<SystemPhase::Drawing, 1>>();
    Step();
    const std::string physics = Probe<SystemPhase::Physics, 9>::Name();
    const std::string drawing = Probe<SystemPhase::Drawing, 1>::Name();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"maker", physics, drawing}));
    // The second frame shows that the late system keeps its place: it runs once, and still before
    // Drawing, which was made earlier.
    Calls().clear();
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"maker", physics, drawing}));
}

}  // namespace
}  // namespace fc
