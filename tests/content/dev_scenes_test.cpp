// The developers' scenes build and do what they are for: the walkers walk
// their grid and the screen counts nodes and walkers; the advert panel draws.
#include "content/dev_scenes.h"

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/gui_system.h"
#include "game/flow/object_names.h"
#include "tests/support/world_fixture.h"
#include "tools/camera_gui.h"

namespace firecity::content {
namespace {

using DevScenes = fc::test::WorldFixture;

TEST_F(DevScenes, WaypointDemoCountsItsGridAndItsWalkersWalk) {
    RegisterScenes();
    LoadScene(kWaypointDemoScene);
    Step();
    auto* gui = fc::FindObjectOfType<CameraGUI>();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->x, 16);
    EXPECT_EQ(gui->y, 4);
    const std::vector<fc::GameObject*> walkers = fc::GameObject::FindGameObjectsWithTag(Tags::Player);
    ASSERT_EQ(walkers.size(), 4u);
    const fc::Vector3 start = walkers[0]->transform().position();
    StepSeconds(6.0f);
    EXPECT_GT((walkers[0]->transform().position() - start).magnitude(), 0.5f) << "the walker stood still";
    EXPECT_NE(fc::GuiSystem::Get().lastFrame().Find("# if nodes = 16"), nullptr);
}

TEST_F(DevScenes, AdvertTestShowsItsPanel) {
    RegisterScenes();
    LoadScene(kAdvertTestScene);
    Step(2);
    EXPECT_NE(fc::GuiSystem::Get().lastFrame().Find("Show Rewarded Video"), nullptr);
}

}  // namespace
}  // namespace firecity::content
