// The front door as it ships: from the main menu through a town and a level
// into the game, back out with the level won, into the workshop and back in
// with the upgrade; and the options as a player leaves them for the next run.
#include <gtest/gtest.h>

#include <string>

#include "content/names.h"
#include "content/scenes.h"
#include "engine/audio/audio_listener.h"
#include "engine/kits/car_controller.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_driver.h"
#include "game/firetruck/control.h"
#include "game/flow/game_options.h"
#include "game/flow/menu_manager.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::PlayerPrefs;

class FrontDoor : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content::RegisterScenes();
    }
    // Clicks a shown object by name as a player does, and lets the frames pass.
    void Click(const std::string& name, int frames = 3) {
        fc::GameObject* go = fc::GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name << " is not on screen in " << world().sceneName();
        fc::UiDriver::Click(*go);
        Step(frames);
    }
    std::string Shown(const std::string& name) const {
        fc::GameObject* go = fc::GameObject::Find(name);
        if (go == nullptr) return "<hidden>";
        auto* t = go->GetComponent<fc::Text>();
        return t ? t->text : std::string("<shown>");
    }
    // What a level button shows: "locked", or its star picture's name.
    std::string Level(int n) const {
        fc::GameObject* b = fc::GameObject::Find(Names::LevelButton(n));
        if (b == nullptr) return "<hidden>";
        for (fc::Transform* c : b->transform().children()) {
            if (c->gameObject().name() == "Lock" && c->gameObject().activeSelf()) return "locked";
        }
        for (fc::Transform* c : b->transform().children())
            if (auto* image = c->gameObject().GetComponent<fc::Image>();
                image != nullptr && image->sprite && c->gameObject().name() == "Stars")
                return image->sprite->name;
        return "?";
    }
    Control* WinMission() {
        auto* control = fc::FindObjectOfType<Control>();
        EXPECT_NE(control, nullptr);
        if (control == nullptr) return nullptr;
        control->lvlprogress = 0;  // the last fire of the mission is out
        Step();
        EXPECT_TRUE(control->WinMenu && control->WinMenu->activeInHierarchy());
        return control;
    }
};

TEST_F(FrontDoor, FromTheMenuToAWonMissionTheWorkshopAndBackWithTheFasterEngine) {
    LoadScene(std::string(content::FirstScene()));
    ASSERT_EQ(world().sceneName(), Scenes::MainMenu);
    Step(2);
    Click(Names::MenuPlayButton);
    Click(Names::LocationButton(0));
    EXPECT_EQ(Level(1), "stars0");
    EXPECT_EQ(Level(2), "locked");
    Click(Names::LevelButton(2));  // closed: nothing happens
    EXPECT_EQ(world().sceneName(), Scenes::MainMenu);
    Click(Names::LevelButton(1), 4);
    ASSERT_EQ(world().sceneName(), Scenes::GameMenu);
    EXPECT_TRUE(log().Contains("Loading level 1 in location 0"));

    // Missions 1 and 2 won (80 and 120 money), then EXIT from the pause panel.
    Control* control = WinMission();
    ASSERT_NE(control, nullptr);
    Click(Names::PlayButton);  // NEXT MISSION
    control = WinMission();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 200);
    Click(Names::PlayButton);
    Click(Names::PauseButton);
    Click(Names::ExitButton, 4);
    ASSERT_EQ(world().sceneName(), Scenes::MainMenu);

    // The menu opens on the level page of the town just played, showing what was won, with stars.
    auto* menu = fc::FindObjectOfType<MenuManager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->shownPage(), MenuManager::levelsSelector);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::levels), 0);  // the visit after this one opens on the title page
    const int stars1 = PlayerPrefs::GetInt(Keys::Stars(0, 1), 0);
    EXPECT_GE(stars1, 1);
    EXPECT_EQ(Level(1), "stars" + std::to_string(stars1));
    EXPECT_NE(Level(2), "locked");
    EXPECT_EQ(Level(3), "stars0");  // the next one to play
    EXPECT_EQ(Level(4), "locked");
    EXPECT_EQ(Shown(Names::Money), "Money: $200");

    // The workshop: engine level 2 for 100.
    Click(Names::WorkshopButton, 4);
    ASSERT_EQ(world().sceneName(), Scenes::SettingMenu);
    Click(Names::BuyButton(0));
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Upgrade(0)), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 100);
    EXPECT_EQ(Shown(Names::Money), "100");
    Click(Names::PlayButton, 4);
    ASSERT_EQ(world().sceneName(), Scenes::GameMenu);
    control = fc::FindObjectOfType<Control>();
    ASSERT_NE(control, nullptr);
    EXPECT_FLOAT_EQ(control->enginespeed, (2 + 3) * 3.0f + 25.0f);
    auto* driver = control->car_transform->GetComponent<fc::CarController>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FLOAT_EQ(driver->maxspeed, 40.0f);
    EXPECT_EQ(control->lvlcount, 1);  // the level chosen in the menu, not the one reached
}

TEST_F(FrontDoor, EveryMenuPageLeadsBackTheWayItCame) {
    LoadScene(std::string(Scenes::MainMenu));
    Step(2);
    auto* menu = fc::FindObjectOfType<MenuManager>();
    ASSERT_NE(menu, nullptr);
    Click(Names::MenuPlayButton);
    EXPECT_EQ(menu->shownPage(), MenuManager::locationsSelector);
    Click(Names::LocationButton(2));
    EXPECT_EQ(menu->shownPage(), MenuManager::levelsSelector);
    EXPECT_EQ(Shown(Names::Title), "Suburbs");
    EXPECT_EQ(fc::GameObject::Find(Names::LevelButton(5)) != nullptr, true);
    EXPECT_EQ(Level(6), "locked");  // beyond the town's five levels
    Click(Names::BackButton);
    EXPECT_EQ(menu->shownPage(), MenuManager::locationsSelector);
    Click(Names::BackButton);
    EXPECT_EQ(menu->shownPage(), MenuManager::mainMenuSelector);
    Click(Names::OptionsButton);
    ASSERT_NE(fc::GameObject::Find(Names::OptionsScreen), nullptr);
    Click(Names::BackButton);
    EXPECT_EQ(fc::GameObject::Find(Names::OptionsScreen), nullptr);
    Click(Names::VehicleModeButton, 4);
    EXPECT_EQ(world().sceneName(), Scenes::Menu2);

    LoadScene(std::string(Scenes::SettingMenu));
    Step(2);
    Click(Names::BackButton, 4);
    EXPECT_EQ(world().sceneName(), Scenes::MainMenu);

    // The game's pause panel: WORKSHOP, and from there PLAY back into the game.
    LoadScene(std::string(Scenes::GameMenu));
    Step(2);
    Click(Names::PauseButton);
    Click(Names::ShopButton, 4);
    EXPECT_EQ(world().sceneName(), Scenes::SettingMenu);
    Click(Names::PlayButton, 4);
    EXPECT_EQ(world().sceneName(), Scenes::GameMenu);
}

TEST_F(FrontDoor, TheSurvivalSwitchStartsTheSurvivalGameOfTheTown) {
    LoadScene(std::string(Scenes::MainMenu));
    Step(2);
    Click(Names::MenuPlayButton);
    Click(Names::SurvivalToggle);
    Click(Names::LocationButton(1), 4);
    EXPECT_EQ(world().sceneName(), Scenes::GameMenu);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelCurrent(1)), 10);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Location), 1);
    EXPECT_TRUE(log().Contains("SURVIVAL MODE ACTIVATED"));
}

TEST_F(FrontDoor, KeysAndPadWorkTheMenu) {
    LoadScene(std::string(Scenes::MainMenu));
    Step(2);
    auto* menu = fc::FindObjectOfType<MenuManager>();
    const auto press = [this](const char* button) {
        fc::Input::SetButton(button, true, "test");
        Step();
        fc::Input::SetButton(button, false, "test");
        Step(2);
    };
    press("Submit");  // shows the focus on PLAY
    press("Submit");
    EXPECT_EQ(menu->shownPage(), MenuManager::locationsSelector);
    press("Cancel");
    EXPECT_EQ(menu->shownPage(), MenuManager::mainMenuSelector);
    press("Submit");
    press("Submit");  // the first town
    EXPECT_EQ(menu->shownPage(), MenuManager::levelsSelector);
    press("Submit");  // level 1, the first button of the page
    Step(2);
    EXPECT_EQ(world().sceneName(), Scenes::GameMenu);
}

TEST_F(FrontDoor, OptionsAreStoredAndComeBackOnTheNextStart) {
    LoadScene(std::string(Scenes::MainMenu));
    Step(2);
    Click(Names::OptionsButton);
    auto* music = fc::GameObject::Find("music_volume")->GetComponent<fc::Slider>();
    music->setValue(0.25f);
    Click("left_handed");
    EXPECT_TRUE(Options::current().leftHanded);
    EXPECT_FLOAT_EQ(Options::current().musicVolume, 0.25f);
    Click(Names::KeyButton("Water"));
    fc::Input::SetKey(fc::KeyCode::F, true);
    Step();
    fc::Input::SetKey(fc::KeyCode::F, false);
    Step();
    EXPECT_EQ(Options::current().KeyFor("Water", fc::KeyCode::Space), fc::KeyCode::F);

    // The next run: the store reopened, the options read again before the first scene.
    ReopenStore();
    Options::Reset();
    Options::Load({"Water"});
    EXPECT_TRUE(Options::current().leftHanded);
    EXPECT_FLOAT_EQ(Options::current().musicVolume, 0.25f);
    EXPECT_EQ(Options::current().KeyFor("Water", fc::KeyCode::Space), fc::KeyCode::F);
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::score));  // no progress key was touched
}

}  // namespace
}  // namespace firecity
