/*
 * Runs the main menu, the workshop and the star rating against a preference store and checks what
 * they show, save and load. Fixtures build each menu from plain objects, then step once so that it
 * reads the store; preferences a test wants picked up at the start are therefore written before
 * Build. The tests then call the methods behind the buttons and compare pictures, active flags and
 * stored keys. A scene change counts only after a further frame, when the marker object of the new
 * scene is found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/fireshop.h"
#include "game/flow/menu_controller.h"
#include "game/flow/menu_manager.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"
#include "game/flow/star_rating.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::PlayerPrefs;

// Matches the largest of the three level counts set up below, so the third location uses every
// button while the others leave some over.
constexpr int kLevelButtons = 10;

// Every scene a menu can load, each leaving a marker object behind.
class Menus : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The callback runs later, when the scene is loaded, so it keeps its own copy of the view;
        // the text behind it belongs to Scenes::All and outlasts the loop.
        for (std::string_view name : Scenes::All)
            world().RegisterScene(std::string(name), [name] { fc::GameObject::Create("in " + std::string(name)); });
    }
    // True when the frame ended in this scene, freshly loaded.
    bool Loaded(std::string_view scene) {
        // A load requested by a menu is carried out during a frame, so asking this question also
        // moves the world on by one frame, even when the answer is false.
        Step();
        return world().sceneName() == scene && fc::GameObject::Find("in " + std::string(scene)) != nullptr;
    }
};

// A main menu as its builder sets it up: three pages, three locations with 3,
// 5 and 10 levels, ten level buttons with their star pictures, numbers and locks.
class MainMenu : public Menus {
protected:
    // Filled by Build and replaced by the next Build; the world owns the component.
    MenuManager* menu = nullptr;
    // Pictures 0 to 3 stand for that many stars and picture 4 for a locked level. Another Build in
    // the same test appends five more, which leaves these first five where Shows looks for them.
    std::vector<fc::SpritePtr> sprites;

    MenuManager* Build(bool mainPageShown = true) {
        fc::GameObject* root = Make("MenuManager");
        world().BeginBuild();
        menu = root->AddComponent<MenuManager>();
        menu->MainMenu = Make("main");
        menu->LocationsMenu = Make("locations");
        menu->LevelMenu = Make("levels");
        // The pages switched on here matter: when the store has no levels key, the menu keeps them
        // as they are.
        menu->LocationsMenu->SetActive(false);
        menu->LevelMenu->SetActive(false);
        menu->MainMenu->SetActive(mainPageShown);
        menu->textLoading = Make("loading");
        menu->textLoading->SetActive(false);
        for (int k = 0; k < 5; ++k)
            sprites.push_back(fc::Sprite::Create("stars" + std::to_string(k), fc::SpriteShape::Star));
        menu->star = sprites;
        for (int i = 0; i < 3; ++i) menu->locationButtons.emplace_back(Make("location" + std::to_string(i)));
        for (int i = 0; i < kLevelButtons; ++i) {
            const std::string n = std::to_string(i + 1);
            menu->lvlButtons.emplace_back(Make("Level" + n));
            menu->SpriteStars.emplace_back(Make("stars of " + n)->AddComponent<fc::Image>());
            menu->textLvl.emplace_back(Make("number " + n));
            fc::GameObject* lock = Make("lock " + n);
            // Locks start hidden, so a lock seen later was put there by the menu.
            lock->SetActive(false);
            menu->blockedSprite.emplace_back(lock);
        }
        // Set before the build ends, so the limits are in place when the menu starts and reads the
        // saved progress.
        menu->playerInfo.LevelsMax = {3, 5, 10};
        world().EndBuild();
        Step();  // Start
        return menu;
    }

    // What level button i shows: "locked", or "N stars" with its number.
    std::string Shows(int i) const {
        // Picture, number and lock have to agree. Buttons count from 0 while levels count from 1,
        // so Shows(0) describes level 1.
        const fc::Image* image = menu->SpriteStars[static_cast<size_t>(i)].get();
        const bool number = menu->textLvl[static_cast<size_t>(i)]->activeSelf();
        const bool lock = menu->blockedSprite[static_cast<size_t>(i)]->activeSelf();
        if (image->sprite == sprites[4] && !number && lock) return "locked";
        for (int k = 0; k < 4; ++k)
            if (image->sprite == sprites[static_cast<size_t>(k)] && number && !lock)
                return std::to_string(k) + " stars";
        // A half-refreshed button, such as a star picture with the lock still on, lands here and
        // fails the comparison instead of passing for one of the proper states.
        return "mixed";
    }
};

TEST_F(MainMenu, FreshStoreOpensLevelOneOnlyAndIgnoresLockedLevels) {
    Build();
    EXPECT_EQ(menu->shownPage(), MenuManager::mainMenuSelector);  // no "levels" key: the page set up stays
    menu->SelectLocation(1);
    EXPECT_EQ(menu->shownPage(), MenuManager::levelsSelector);
    EXPECT_EQ(Shows(0), "0 stars");
    // No level has been completed, so only the first is open, although the second location has
    // five.
    for (int i = 1; i < kLevelButtons; ++i) EXPECT_EQ(Shows(i), "locked") << i;

    // A refused level must leave no trace: no saved location, no loading text and no scene change.
    menu->LoadLevel(2);
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::Location));
    EXPECT_FALSE(menu->textLoading->activeSelf());
    EXPECT_FALSE(Loaded(Scenes::GameMenu));

    menu->LoadLevel(1);
    EXPECT_TRUE(menu->textLoading->activeSelf());
    EXPECT_TRUE(log().Contains("Loading level 1 in location 1"));
    // Starting a level saves the progress of all three locations, not only the chosen one. Reading
    // with -1 as the default tells a stored 0 from a key that was never written.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelCurrent(i), -1), i == 1 ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelEnded(i), -1), 0);
    }
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Location, -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Score, -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::GAMEMODE, -1), 0);
    EXPECT_TRUE(Loaded(Scenes::GameMenu));
}

TEST_F(MainMenu, CompletedLevelsShowTheirStoredStarsUpToLevelsMax) {
    // Three completed levels equal this location's limit of 3, so the rule that opens the level
    // after the last completed one must not open a fourth.
    PlayerPrefs::SetInt(Keys::LevelEnded(0), 3);
    PlayerPrefs::SetInt(Keys::Stars(0, 1), 2);
    PlayerPrefs::SetInt(Keys::Stars(0, 3), 3);
    PlayerPrefs::SetInt(Keys::Stars(1, 2), 1);  // another location's star is not ours
    Build();
    menu->SelectLocation(0);
    EXPECT_EQ(Shows(0), "2 stars");
    EXPECT_EQ(Shows(1), "0 stars");  // completed, no star key
    EXPECT_EQ(Shows(2), "3 stars");
    for (int i = 3; i < kLevelButtons; ++i) EXPECT_EQ(Shows(i), "locked") << i;
    menu->LoadLevel(4);  // past LevelsMax 3
    EXPECT_FALSE(Loaded(Scenes::GameMenu));
    // Level 3 is already completed, so this is a replay; it becomes the current level without
    // changing the completed count.
    menu->LoadLevel(3);
    EXPECT_TRUE(Loaded(Scenes::GameMenu));
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelCurrent(0)), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelEnded(0)), 3);  // saved back as it was
}

TEST_F(MainMenu, AStarKeyOutsideZeroToThreeLeavesThePictureAsItWas) {
    PlayerPrefs::SetInt(Keys::LevelEnded(0), 2);
    PlayerPrefs::SetInt(Keys::Stars(0, 1), 7);
    PlayerPrefs::SetInt(Keys::Stars(0, 2), -1);
    Build();
    // Put in place after Build, so that only the refresh done by SelectLocation could replace it.
    // The stored 7 and -1 match no star picture, and the level itself stays open.
    const auto before = fc::Sprite::Create("before", fc::SpriteShape::Rect);
    menu->SpriteStars[0]->sprite = before;
    menu->SpriteStars[1]->sprite = before;
    menu->SelectLocation(0);
    EXPECT_EQ(menu->SpriteStars[0]->sprite, before);
    EXPECT_EQ(menu->SpriteStars[1]->sprite, before);
    EXPECT_TRUE(menu->textLvl[0]->activeSelf());  // still open, with its number
    EXPECT_EQ(Shows(2), "0 stars");               // the next level to play
}

TEST_F(MainMenu, OpenLevelsLoseTheLockShownForAnotherLocation) {
    PlayerPrefs::SetInt(Keys::LevelEnded(2), 4);
    Build();
    // The first location has nothing completed, so its refresh puts locks on buttons that the
    // third location needs open. Four completed levels open five buttons, 0 to 4, and each of them
    // must drop its lock again.
    menu->SelectLocation(0);
    EXPECT_EQ(Shows(2), "locked");
    menu->SelectLocation(2);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(Shows(i), "0 stars") << i;
    EXPECT_EQ(Shows(5), "locked");
}

// A stored 1 opens the level page once and is then set to 0, so the following visit starts on the
// main page. A stored 10 also leads to the main page but stays in the store.
TEST_F(MainMenu, TheLevelsKeyChoosesThePageOfTheVisit) {
    struct Case {
        int stored;  // -1: no key
        bool mainPageInScene;
        int page;
        int storedAfter;
    };
    const Case cases[] = {
        {1, true, MenuManager::levelsSelector, 0},       // back from a combat level
        {10, false, MenuManager::mainMenuSelector, 10},  // back from the survival game
        {0, false, MenuManager::mainMenuSelector, 0},    // the visit after a level-page visit
        {-1, false, -1, -1},                             // never stored: the scene's own set-up
    };
    for (const Case& c : cases) {
        RestartWorld();
        const fc::test::TempDir fresh;
        PlayerPrefs::Open(fresh.path());
        if (c.stored >= 0) PlayerPrefs::SetInt(Keys::levels, c.stored);
        // A location other than the first, so a level page opened at the start has to load that
        // location's progress by itself, with no click.
        PlayerPrefs::SetInt(Keys::Location, 2);
        Build(c.mainPageInScene);
        EXPECT_EQ(menu->shownPage(), c.page) << c.stored;
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::levels, -1), c.storedAfter) << c.stored;
        if (c.page == MenuManager::levelsSelector) {
            EXPECT_EQ(Shows(0), "0 stars");  // refreshed for location 2
        }
        PlayerPrefs::Close();
    }
    // Each case closed the store it had opened, so the fixture's own is restored for the teardown.
    ReopenStore();
}

TEST_F(MainMenu, SurvivalSwitchStartsTheSurvivalGameOfTheClickedLocation) {
    Build();
    // With the switch on, clicking a location starts the game directly: no LoadLevel call follows,
    // and the location's current level is saved as 10.
    menu->SwitchSurvival(true);
    menu->SelectLocation(2);
    EXPECT_TRUE(log().Contains("SURVIVAL MODE ACTIVATED"));
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelCurrent(2)), 10);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Location), 2);
    EXPECT_TRUE(menu->textLoading->activeSelf());
    EXPECT_TRUE(Loaded(Scenes::GameMenu));
}

TEST_F(MainMenu, AStoredLocationWithoutAButtonIsReadAsTheFirst) {
    // There are three location buttons, so 3 is the first index past the end; 5 lies further out
    // and -2 lies below the start.
    for (int stored : {3, 5, -2}) {
        RestartWorld();
        const fc::test::TempDir fresh;
        PlayerPrefs::Open(fresh.path());
        PlayerPrefs::SetInt(Keys::Location, stored);
        // One completed level in the first location opens its level 2. LoadLevel(2) below can
        // therefore succeed only if the menu really fell back to that location's progress.
        PlayerPrefs::SetInt(Keys::LevelEnded(0), 1);
        Build();
        EXPECT_EQ(menu->playerInfo.Location, 0) << stored;
        menu->LoadLevel(2);
        EXPECT_TRUE(Loaded(Scenes::GameMenu)) << stored;
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::Location), 0);
        PlayerPrefs::Close();
    }
    ReopenStore();
}

TEST_F(MainMenu, ClicksPastTheButtonsDoNothing) {
    PlayerPrefs::SetInt(Keys::LevelEnded(2), 20);  // more than the menu has buttons for
    Build();
    // Both clicks must leave location and page unchanged, since neither index has a button or a
    // level limit to look up.
    menu->SelectLocation(7);
    menu->SelectLocation(-1);
    EXPECT_EQ(menu->playerInfo.Location, 0);
    EXPECT_EQ(menu->shownPage(), MenuManager::mainMenuSelector);
    menu->SelectLocation(2);
    // The completed count of 20 would allow level 11, so the limit of 10 has to refuse it; 0 lies
    // below the first level.
    menu->LoadLevel(11);
    menu->LoadLevel(0);
    EXPECT_FALSE(Loaded(Scenes::GameMenu));
    menu->LoadLevel(10);
    EXPECT_TRUE(Loaded(Scenes::GameMenu));
}

TEST_F(MainMenu, StoredProgressIsWrittenBackWithTheGameModeAndTheMenusScore) {
    PlayerPrefs::SetInt(Keys::Score, 77);
    // This progress belongs to a location that is not the one played. Starting a level writes
    // every location back, so values that were not read in first would be overwritten with zeros.
    PlayerPrefs::SetInt(Keys::LevelCurrent(1), 4);
    PlayerPrefs::SetInt(Keys::LevelEnded(1), 2);
    Build();
    menu->SetGameMode(3);
    menu->SelectLocation(0);
    menu->LoadLevel(1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Score), 77);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::GAMEMODE), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelCurrent(1)), 4);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelEnded(1)), 2);
}

TEST_F(MainMenu, AnEmptyAddressOpensNothing) {
    Build();
    menu->OpenGameURL("");
    EXPECT_EQ(fc::Application::lastOpenedUrl(), "");
    menu->OpenGameURL("https://example.org/privacy");
    EXPECT_EQ(fc::Application::lastOpenedUrl(), "https://example.org/privacy");
}

TEST_F(Menus, TheWorkshopButtonShowsLoadingAndOpensTheWorkshop) {
    world().BeginBuild();
    auto* c = Make("workshop")->AddComponent<MenuController>();
    c->loading = Make("loading");
    c->loading->SetActive(false);
    world().EndBuild();
    // The loading object has to be on before the frame is stepped, because the scene change
    // follows in that frame.
    c->OpenSettingsMenu();
    EXPECT_TRUE(c->loading->activeSelf());
    EXPECT_TRUE(Loaded(Scenes::SettingMenu));
}

// The workshop as its builder sets it up.
class Workshop : public Menus {
protected:
    fireshop* shop = nullptr;

    fireshop* Build() {
        world().BeginBuild();
        shop = Make("fireshop")->AddComponent<fireshop>();
        // The unit price: an upgrade costs this times the slot's current level, so level 3 costs
        // 300.
        shop->spent = 100;
        for (int i = 0; i < fireshop::kSlots; ++i) {
            auto* slider = Make("slider" + std::to_string(i))->AddComponent<fc::Slider>();
            // The slider's range spans the levels 1 to 15 and is set before the shop writes a
            // level to it, so the value is not held to some other range.
            slider->setMinValue(1);
            slider->setMaxValue(15);
            shop->sliders.emplace_back(slider);
            shop->spentT.emplace_back(Make("price" + std::to_string(i))->AddComponent<fc::Text>());
            shop->buttons.emplace_back(Make("buy" + std::to_string(i)));
        }
        shop->score = Make("money")->AddComponent<fc::Text>();
        shop->Loading = Make("loading");
        shop->Loading->SetActive(false);
        world().EndBuild();
        // The shop fills in levels, prices and buttons on this frame, so earlier reads would see
        // the bare set-up.
        Step();
        return shop;
    }
    std::string Price(int i) const { return shop->spentT[static_cast<size_t>(i)]->text; }
    bool Buyable(int i) const { return shop->buttons[static_cast<size_t>(i)]->activeSelf(); }
};

// An empty store counts as level 1, not 0, which also keeps the first price at 100 instead of
// nothing.
TEST_F(Workshop, FreshStoreReadsLevelOneEverywhere) {
    Build();
    for (int i = 0; i < fireshop::kSlots; ++i) {
        EXPECT_EQ(shop->lvl[static_cast<size_t>(i)], 1);
        EXPECT_FLOAT_EQ(shop->sliders[static_cast<size_t>(i)]->value(), 1);
        EXPECT_EQ(Price(i), "100");
        EXPECT_TRUE(Buyable(i));
    }
    EXPECT_EQ(shop->score->text, "0");
}

TEST_F(Workshop, APurchaseNeedsMoreMoneyThanThePrice) {
    PlayerPrefs::SetInt(Keys::Upgrade(1), 3);
    PlayerPrefs::SetInt(Keys::score, 300);
    Build();
    EXPECT_EQ(Price(1), "300");
    shop->Buy(1);  // equal is not enough
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 300);
    EXPECT_EQ(shop->lvl[1], 3);

    // Written to the store behind the shop's back: Buy must read the money at the moment of
    // purchase. 301 less 300 leaves 1, and the new level 4 raises the price to 400.
    PlayerPrefs::SetInt(Keys::score, 301);
    shop->Buy(1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Upgrade(1)), 4);
    EXPECT_EQ(shop->lvl[1], 4);
    EXPECT_FLOAT_EQ(shop->sliders[1]->value(), 4);
    EXPECT_EQ(Price(1), "400");
    EXPECT_EQ(shop->score->text, "1");
    // The default of -1 shows that the key is still absent, so a purchase saves its own slot only.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Upgrade(0), -1), -1);  // the other slots untouched

    // The slots run from 0 to 2, so both calls must return before touching a list or the money.
    shop->Buy(3);  // no such slot
    shop->Buy(-1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 1);
}

TEST_F(Workshop, TheTopLevelHasNoBuyButton) {
    PlayerPrefs::SetInt(Keys::Upgrade(0), 15);
    // One below the top, so this slot can still be bought once; the step to 15 costs 1400, well
    // within the money set here.
    PlayerPrefs::SetInt(Keys::Upgrade(1), 14);
    PlayerPrefs::SetInt(Keys::score, 100000);
    Build();
    EXPECT_FALSE(Buyable(0));
    EXPECT_TRUE(Buyable(1));
    EXPECT_TRUE(Buyable(2));
    shop->Buy(1);  // 14 -> 15: the button goes within the visit too
    EXPECT_EQ(shop->lvl[1], 15);
    EXPECT_FALSE(Buyable(1));
}

TEST_F(Workshop, AStoredLevelAtTheUnitPriceCapsTheSlot) {
    PlayerPrefs::SetInt(Keys::Upgrade(2), 5);
    PlayerPrefs::SetInt(Keys::score, 100000);
    Build();
    // Lowered after the build so that the stored level 5 equals the unit price. The upgrade would
    // cost only 25 and there is plenty of money, so the refusal comes from this cap, which also
    // hides the button.
    shop->spent = 5;
    shop->Buy(2);
    EXPECT_FALSE(Buyable(2));
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 100000);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Upgrade(2)), 5);
}

TEST_F(Workshop, BonusMoneyAndTheAdvertTimer) {
    using fc::Packages::Advertisements::AdController;
    Build();
    shop->GetMoney();
    // The two bonuses add up in the store: 0 plus 200, then plus 250 makes 450, and the money text
    // follows.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 200);
    shop->GetRewardMoney();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 450);
    EXPECT_EQ(shop->score->text, "450");

    EXPECT_FALSE(shop->addController);  // none runs: the timer controls do nothing
    shop->CheckTimer();
    shop->OnisAvalible(true);
    EXPECT_FALSE(AdController::isAvalible);
    // The shop looks for the service when it is built, so the first shop would not notice this
    // one; hence the second Build.
    AdController::Instance();
    Build();  // a visit with the advert service running finds it
    ASSERT_TRUE(shop->addController);
    // A long cooldown is cut from 120 to 75, whereas one of 30 is left alone, so pressing the
    // control never makes the wait longer in these cases.
    shop->addController->cooldown = 120;
    shop->CheckTimer();
    EXPECT_FLOAT_EQ(shop->addController->cooldown, 75);
    shop->addController->cooldown = 30;
    shop->CheckTimer();
    EXPECT_FLOAT_EQ(shop->addController->cooldown, 30);
    shop->OnisAvalible(true);
    EXPECT_TRUE(AdController::isAvalible);
    shop->OnisAvalible(false);
    EXPECT_FALSE(AdController::isAvalible);
}

TEST_F(Workshop, ResumeGoesToTheMenuAndPlayToTheGame) {
    Build();
    shop->Resume();
    EXPECT_TRUE(Loaded(Scenes::MainMenu));
    // The first shop was used to leave for the main menu, so a new one is set up in the scene now
    // loaded.
    Build();
    shop->Loadinglevel();
    EXPECT_TRUE(shop->Loading->activeSelf());
    EXPECT_TRUE(Loaded(Scenes::GameMenu));
}

// Both thresholds belong to the higher rating: 0.5 gives three stars and 0.25 gives two. Shares
// outside 0 to 1 get the nearest rating, and NAN, which fails every ordered comparison, gets the
// lowest.
TEST(StarRating, TheShareLeftGivesOneToThreeStars) {
    const std::pair<float, int> cases[] = {{1.0f, 3}, {0.5f, 3},  {0.49f, 2}, {0.25f, 2}, {0.24f, 1},
                                           {0.0f, 1}, {-0.2f, 1}, {2.0f, 3},  {NAN, 1}};
    for (const auto& [share, stars] : cases) EXPECT_EQ(StarsFor(share), stars) << share;
}

class Stars : public fc::test::WorldFixture {};

// The higher of the stored and the new rating is kept: 2 then 1 stays 2, and 2 then 3 becomes 3.
TEST_F(Stars, ARecordedRatingIsNeverLowered) {
    RecordStars(1, 2, 2);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Stars(1, 2)), 2);
    RecordStars(1, 2, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Stars(1, 2)), 2);
    RecordStars(1, 2, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Stars(1, 2)), 3);
    RecordStars(1, 3, 9);  // clamped to the picture's range
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Stars(1, 3)), 3);
    // Comparing alone would keep this 7 for good, so a stored value outside the range of ratings
    // must not count as a better result.
    PlayerPrefs::SetInt(Keys::Stars(0, 1), 7);  // no rating at all: a win replaces it
    RecordStars(0, 1, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Stars(0, 1)), 1);
    // Levels count from 1, so a rating for level 0 is dropped and no key is created.
    RecordStars(0, 0, 3);  // no level 0
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::Stars(0, 0)));
}

}  // namespace
}  // namespace firecity
