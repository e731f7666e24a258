// The vehicle mode's scenes as built: the level plans, the ways back to the
// main menu, the showroom's purchases seen again after a restart, and a
// level started from the level menu.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes.h"
#include "content/vehicle_mode/level_plan.h"
#include "content/vehicle_mode/train_run.h"
#include "engine/input/input.h"
#include "engine/kits/path_car_controller.h"
#include "engine/physics/wheel_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"
#include "engine/ui/gui_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "game/firetruck/vehicle_control.h"
#include "game/flow/global.h"
#include "game/flow/level_un_locker.h"
#include "game/flow/my_buttom_events.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"
#include "game/flow/train_select.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::PlayerPrefs;

// Compares each level with the one before it, then checks for both directions that the stops lie
// in travel order and don't overlap.
TEST(LevelPlan, EachLevelIsLongerAndAtLeastAsBusyAndReversedLevelsRunBack) {
    content::LevelPlan before = content::PlanLevel(1, false);
    EXPECT_EQ(before.stations.size(), 1u);
    for (int level = 2; level <= 10; ++level) {
        // The inner call is made only to read the level's own reverse flag; the outer one then
        // plans the level in that direction.
        const content::LevelPlan p = content::PlanLevel(level, content::PlanLevel(level, false).reverse);
        EXPECT_GT(p.length, before.length) << level;
        // Stations and walkers may stay the same from one level to the next, while length and pay
        // must grow each time.
        EXPECT_GE(p.stations.size(), before.stations.size()) << level;
        EXPECT_GE(p.stations.front().walkers, before.stations.front().walkers) << level;
        EXPECT_GT(p.finishPay, before.finishPay) << level;
        before = p;
    }
    for (bool reverse : {false, true}) {
        const content::LevelPlan p = content::PlanLevel(6, reverse);
        SCOPED_TRACE(reverse);
        EXPECT_FLOAT_EQ(p.direction, reverse ? -1.0f : 1.0f);
        // The stations come one after another ahead of the train, and the terminus after them all.
        float last = p.startZ;
        for (const content::StationPlan& s : p.stations) {
            // Multiplying by direction lets one check serve both ways. Running back from z = 500
            // to 300 gives (300 - 500) * -1 = 200, a positive gap. It must exceed two platform
            // halves, or neighbouring platforms would overlap.
            EXPECT_GT((s.z - last) * p.direction, 2 * content::kPlatformHalf);
            last = s.z;
        }
        EXPECT_GT((p.terminusZ - last) * p.direction, 2 * content::kPlatformHalf);
        // Whichever way the train runs, the terminus has to lie on the line, between 0 and its
        // length.
        EXPECT_GT(p.terminusZ, 0);
        EXPECT_LT(p.terminusZ, p.length);
    }
    EXPECT_EQ(content::PlanLevel(0, false).level, 1);  // out of range is clamped
    EXPECT_EQ(content::PlanLevel(12, false).level, 10);
}

class VehicleScenes : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content::RegisterScenes();
    }
    // Presses a 3D button as the mouse does: down on it through the main camera, up on it.
    void Press3D(const std::string& name) {
        fc::GameObject* go = fc::GameObject::Find(name);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and fails at its own next check.
        ASSERT_NE(go, nullptr) << name;
        // Aims at the object's origin as the main camera sees it, so the button must be in view
        // and nothing may stand in front of it.
        const fc::Vector3 p = fc::Camera::main()->WorldToScreenPoint(go->transform().position());
        fc::Input::SetMousePosition({p.x, p.y});
        fc::Input::SetMouseButton(0, true);
        // The button is held for one whole frame, since a press and release within the same frame
        // could go unnoticed. The two steps after the release leave time for what the press
        // starts, such as a change of scene.
        Step();
        fc::Input::SetMouseButton(0, false);
        Step(2);
    }
};

TEST_F(VehicleScenes, EveryVehicleModeScreenLeadsBackToTheMainMenu) {
    for (std::string_view scene : {Scenes::Menu2, Scenes::Menu3}) {
        SCOPED_TRACE(std::string(scene));
        LoadScene(std::string(scene));
        Step();
        Press3D(Buttons::MainMenu);
        EXPECT_EQ(world().sceneName(), Scenes::MainMenu);
    }
    // The level's way back is a flat UI button, so it is clicked through UiDriver and not through
    // the camera.
    LoadScene(std::string(Scenes::Game1));
    Step();
    fc::GameObject* back = fc::GameObject::Find("main_menu_btn");
    ASSERT_NE(back, nullptr);
    fc::UiDriver::Click(*back);
    Step(4);
    EXPECT_EQ(world().sceneName(), Scenes::MainMenu);
}

TEST_F(VehicleScenes, AVehicleAndAnUpgradeBoughtInTheShowroomAreThereAfterARestart) {
    // Enough for both purchases: 2000 less 1000 for the vehicle leaves 1000, and less 750 for the
    // upgrade leaves 250.
    PlayerPrefs::SetInt(Keys::score, 2000);
    LoadScene(std::string(Scenes::Menu2));
    Step();
    Press3D(Buttons::playMenu1);
    Press3D(Buttons::NextTrain);
    // BUY acts on the selected vehicle, so the test stops here if the selection did not move to 1.
    ASSERT_EQ(Global::TrainSelect, 1);
    Press3D(Buttons::BUY);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 1000);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Store(1)), 1);
    auto* select = fc::FindObjectOfType<TrainSelect>();
    // Moving the slider only sets the price; the score changes when the buy button is clicked.
    select->sliders[0]->setValue(2);  // as a drag would
    EXPECT_FLOAT_EQ(select->cost[0], 750);
    fc::GameObject* buy = fc::GameObject::Find(Buttons::BuySlot(0).c_str());
    ASSERT_NE(buy, nullptr);
    fc::UiDriver::Click(*buy);
    Step(4);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 250);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Keys::Svalue(1, 0)), 2);
    EXPECT_EQ(fc::GameObject::Find("TextScore")->GetComponent<fc::TextMesh>()->text, "250");

    // A new run of the game: the vehicle is owned, its slider stands at what was bought.
    ReopenStore();
    // Follows the reopening of the store, so the new world is built from what was really saved.
    // Pointers into the old world, select among them, are dead from here on.
    RestartWorld();
    content::RegisterScenes();
    // Picks vehicle 1 directly, so the showroom opens on it without a press of the next button.
    Global::TrainSelect = 1;
    LoadScene(std::string(Scenes::Menu2));
    Step();
    Press3D(Buttons::playMenu1);
    select = fc::FindObjectOfType<TrainSelect>();
    // An owned vehicle offers Play in place of Buy.
    EXPECT_TRUE(select->Play->activeSelf());
    EXPECT_FALSE(select->Buy->activeSelf());
    EXPECT_FLOAT_EQ(select->sliders[0]->value(), 2);
    EXPECT_TRUE(select->trains[1]->activeSelf());
}

TEST_F(VehicleScenes, AnOpenLevelStartsWithItsNumberAndDirectionAndALockedOneCanBeBought) {
    PlayerPrefs::SetInt(Keys::score, 3000);
    LoadScene(std::string(Scenes::Menu3));
    Step();
    Press3D(Buttons::StartLevel(2));  // locked
    EXPECT_EQ(world().sceneName(), Scenes::Menu3);
    // BuyLevel(1) opens level 2, and LS is then 1: both count one less than the level's number.
    // The price is 2000, which leaves 1000 of the 3000.
    Press3D(Buttons::BuyLevel(1));
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LS), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 1000);
    Press3D(Buttons::StartLevel(2));
    EXPECT_EQ(world().sceneName(), Scenes::Game1);
    EXPECT_EQ(Global::currentLVL, 2);
    EXPECT_FALSE(Global::reverse);
    auto* run = fc::FindObjectOfType<content::TrainRun>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->stations.size(), content::PlanLevel(2, false).stations.size());
    // With position 0, rfind can match only at the very start, so the label has to begin with
    // "LEVEL 2" but may go on after it.
    EXPECT_EQ(fc::GameObject::Find("level")->GetComponent<fc::Text>()->text.str().rfind("LEVEL 2", 0), 0u);
}

}  // namespace
}  // namespace firecity

namespace firecity {
namespace {

// The same gas input is held throughout, so what moves shows who has the wheel: first the car is
// taken, then the train is given control back.
TEST_F(VehicleScenes, TakingTheTownCarHandsItTheWheelAndTheTrainStops) {
    LoadScene(std::string(Scenes::Game1));
    Step(30);
    auto* train = fc::FindObjectOfType<VehicleControl>();
    ASSERT_NE(train, nullptr);
    EXPECT_TRUE(train->TakesInput());
    fc::GameObject* swap = fc::GameObject::Find("swap_btn");
    ASSERT_NE(swap, nullptr);
    fc::UiDriver::Click(*swap);
    Step(4);
    EXPECT_FALSE(train->TakesInput());
    fc::GameObject* car = fc::GameObject::Find("Town_car");
    ASSERT_NE(car, nullptr);
    const fc::Vector3 from = car->transform().position();
    // Full gas goes to an axis both vehicles could read. In 3 seconds the car must cover more than
    // 5 m while the train stays almost still.
    fc::Input::SetAxis("Vertical", 1, "test");
    StepSeconds(3);
    EXPECT_GT(fc::Vector3::Distance(car->transform().position(), from), 5);
    EXPECT_LT(train->speed, 1);  // the train ignores the gas while the car is driven
    // The last drawn frame tells whose instruments are shown: the car's nitro line must be there
    // and the train's speed must not.
    EXPECT_NE(fc::GuiSystem::Get().lastFrame().Find("Nitro Volume : "), nullptr);
    EXPECT_EQ(fc::GuiSystem::Get().lastFrame().Find(" KM/H"), nullptr);  // the tachometer is the train's

    // The gas is released under the same source name before the swap back, or the train would take
    // over with it still held down.
    fc::Input::SetAxis("Vertical", 0, "test");
    fc::UiDriver::Click(*fc::GameObject::Find("swap_btn"));
    Step(4);
    EXPECT_TRUE(train->TakesInput());
    EXPECT_EQ(fc::GuiSystem::Get().lastFrame().Find("Nitro Volume : "), nullptr);
}

}  // namespace
}  // namespace firecity

namespace firecity {
namespace {

TEST_F(VehicleScenes, TheTownsCarsGoRoundTheRingRoadAndSlowForItsBends) {
    // Set before the scene loads, because the scene is built for the level it finds there.
    Global::currentLVL = 3;
    LoadScene(std::string(Scenes::Game1));
    const auto cars = fc::FindObjectsOfType<fc::PathCarController>();
    ASSERT_GE(cars.size(), 2u);
    bool braked = false;
    // 60 * 40 = 2400 steps, or 40 seconds at 60 steps a second.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Step();
        // Latches: one car in a braking sector in one frame is enough. It has to be sampled each
        // step, since a car may have left the bend long before the loop ends.
        for (const fc::PathCarController* c : cars) braked = braked || c->inSector;
        // Prints each car's state every 120 frames when the variable DBG is set; the test's result
        // doesn't depend on it.
        if (getenv("DBG") && frame % 120 == 0)
            for (const fc::PathCarController* c : cars)
                printf("f%d %s node %d speed %.1f pos %.1f %.1f %.1f br %d\n", frame, c->gameObject().name().c_str(),
                       c->currentNode, c->currentSpeed, c->transform().position().x, c->transform().position().y,
                       c->transform().position().z, c->isBreaking);
    }
    EXPECT_TRUE(braked);
    // Unlike the braking, this is asked of each car, so one that is stuck near its start fails the
    // test by name.
    for (const fc::PathCarController* c : cars) EXPECT_GE(c->currentNode, 2) << c->gameObject().name();
}

}  // namespace
}  // namespace firecity

namespace firecity {
namespace {

TEST_F(VehicleScenes, TheLevelSceneOnItsOwnIsLevelOneAndFinishingItOpensLevelTwo) {
    // PlanLevel clamps 0 to 1, which is why the scene is expected to have level 1's stations.
    Global::currentLVL = 0;  // no level button pressed
    LoadScene(std::string(Scenes::Game1));
    Step();
    auto* run = fc::FindObjectOfType<content::TrainRun>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->stations.size(), content::PlanLevel(1, false).stations.size());
    ASSERT_TRUE(run->unlocker);
    // Called directly, as a finished run would be too long to drive here. LS becomes 1, the same
    // value that buying level 2 leaves.
    run->unlocker->LevelUnLock();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LS), 1);
}

}  // namespace
}  // namespace firecity

namespace firecity {
namespace {

// The showroom has two faces, and just one is active at a time: a first visit shows GUI1, while a
// return from the level menu must show GUI2.
TEST_F(VehicleScenes, BackFromTheLevelsTheShowroomOpensOnTheGarage) {
    LoadScene(std::string(Scenes::Menu2));
    Step();
    auto* events = fc::FindObjectOfType<MyButtomEvents>();
    EXPECT_TRUE(events->GUI1->activeSelf());
    EXPECT_FALSE(events->GUI2->activeSelf());
    // The first press moves on within the showroom and the second loads the level menu, so the
    // Back press below really comes from another scene.
    Press3D(Buttons::playMenu1);
    Press3D(Buttons::playMenu2);
    ASSERT_EQ(world().sceneName(), Scenes::Menu3);
    Press3D(Buttons::Back);
    ASSERT_EQ(world().sceneName(), Scenes::Menu2);
    // Looked up again, because the showroom was loaded anew and the earlier object went with the
    // old scene.
    events = fc::FindObjectOfType<MyButtomEvents>();
    EXPECT_FALSE(events->GUI1->activeSelf());
    EXPECT_TRUE(events->GUI2->activeSelf());
}

}  // namespace
}  // namespace firecity
