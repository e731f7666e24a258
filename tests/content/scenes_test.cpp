#include <gtest/gtest.h>

#include "content/scenes.h"
#include "game/flow/scene_names.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using Flow = fc::test::WorldFixture;

TEST_F(Flow, EverySceneOfTheGameIsRegisteredUnderItsExactName) {
    content::RegisterScenes();
    for (std::string_view name : Scenes::All) {
        ASSERT_TRUE(world().HasScene(std::string(name))) << name;
        LoadScene(std::string(name));
        Step();
        EXPECT_EQ(world().sceneName(), name);
    }
    EXPECT_FALSE(world().HasScene(std::string(Scenes::Game2)));
}

}  // namespace
}  // namespace firecity
