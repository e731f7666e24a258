// The vehicle-mode menus: the button dispatcher, the vehicle chooser, the
// level list and its unlocker, the train upgrade panels and the small
// show-and-hide helpers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/btn_privacy_policy.h"
#include "game/flow/button_my.h"
#include "game/flow/global.h"
#include "game/flow/level_container.h"
#include "game/flow/level_un_locker.h"
#include "game/flow/my_buttom_events.h"
#include "game/flow/on.h"
#include "game/flow/on_off_re_btn.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"
#include "game/flow/screen2.h"
#include "game/flow/screen_fader.h"
#include "game/flow/selectedtrain.h"
#include "game/flow/shop_panel.h"
#include "game/flow/show_hide.h"
#include "game/flow/show_hide_btn.h"
#include "game/flow/show_hide_mag.h"
#include "game/flow/train_select.h"
#include "game/flow/ui.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::GameObject;
using fc::PlayerPrefs;

// A showroom as the scene sets it up: four vehicles with panels and titles,
// browse, Buy and Play buttons, three sliders (0..5, whole numbers) with price
// labels and buy buttons, the level list of ten levels, and the dispatcher.
class VehicleMenus : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The scenes get empty builders: a load by name succeeds and changes the scene name, and
        // the tests create the objects themselves.
        for (std::string_view scene : Scenes::All) world().RegisterScene(std::string(scene), [] {});
    }

    // Builds the menu inside the named scene (so the scene tests see it).
    void Build(std::string_view scene = Scenes::Menu2) {
        // The load comes first so that the menu's objects belong to the scene under test.
        LoadScene(std::string(scene));
        world().BeginBuild();
        GameObject* root = Make("Menu");
        select = root->AddComponent<TrainSelect>();
        // trains, panels and title share one index, the vehicle number that Global::TrainSelect
        // also holds.
        for (int v = 0; v < 4; ++v) {
            select->trains.emplace_back(Make("train" + std::to_string(v)));
            select->panels.emplace_back(Make("panel" + std::to_string(v)));
            select->title.emplace_back(Make("title" + std::to_string(v)));
        }
        select->buttonNext = Make("NextTrain");
        select->buttonPrev = Make("PrevTrain");
        select->Play = Make("Play");
        select->Buy = Make("BUY");
        GameObject* canvas = Make("Canvas");
        for (int s = 0; s < 3; ++s) {
            auto* slider = Make("slider" + std::to_string(s))->AddComponent<fc::Slider>();
            slider->transform().SetParent(&canvas->transform());
            slider->setMaxValue(5);
            slider->setWholeNumbers(true);
            select->sliders.emplace_back(slider);
            select->money.emplace_back(Make("price" + std::to_string(s))->AddComponent<fc::Text>());
            // The button names count from 1 and the lists from 0, so "BUYs3" buys for sliders[2].
            select->buybutton.emplace_back(Make("BUYs" + std::to_string(s + 1)));
        }
        levels = Make("Levels")->AddComponent<LevelContainer>();
        open = fc::Material::Create("open", fc::Color::green());
        levels->spriteUnLock = open;
        for (int i = 0; i < 10; ++i) {
            GameObject* button =
                fc::CreatePrimitive(fc::PrimitiveType::Cube, "Level" + std::to_string(i + 1), fc::Color::white());
            GameObject* label = Make("label");
            label->transform().SetParent(&button->transform());
            levels->textLevels.emplace_back(label->AddComponent<fc::TextMesh>());
            // The unlock buttons start hidden, so one that is seen later was switched on by the
            // level list. buttonbuy[i] belongs to level i + 1.
            GameObject* unlock = Make("buy" + std::to_string(i));
            unlock->SetActive(false);
            levels->buttonbuy.emplace_back(unlock);
        }
        events = Make("Events")->AddComponent<MyButtomEvents>();
        money = Make("Score")->AddComponent<fc::TextMesh>();
        events->Score = &money->gameObject();
        events->GUI1 = Make("GUI1");
        events->GUI2 = Make("GUI2");
        events->GUI2->SetActive(false);
        world().EndBuild();
        Step();
    }

    // Read from the store each time, so a purchase that changed nothing but the label on screen
    // would be noticed.
    int score() const { return PlayerPrefs::GetInt(Keys::score, 0); }
    // Steps one frame before reading the name, so that a load requested by the last button can
    // take place.
    std::string loaded() {
        Step();
        return world().sceneName();
    }
    // This is the object's own active flag, whatever the state of its parents. An empty reference
    // counts as not shown.
    bool shown(const fc::Ref<GameObject>& go) const { return go && go->activeSelf(); }

    TrainSelect* select = nullptr;
    LevelContainer* levels = nullptr;
    MyButtomEvents* events = nullptr;
    fc::TextMesh* money = nullptr;
    fc::MaterialPtr open;
};

TEST_F(VehicleMenus, BuyingAVehicleNeedsAThousandAndSwapsBuyForPlay) {
    // One short of the price of 1000, to test the limit from just below.
    PlayerPrefs::SetInt(Keys::score, 999);
    Build();
    EXPECT_EQ(money->text, "999");
    events->EventDown("NextTrain");
    ASSERT_EQ(Global::TrainSelect, 1);
    EXPECT_TRUE(shown(select->Buy));
    EXPECT_TRUE(shown(select->title[1]));

    // A refused purchase leaves both the score and the ownership key as they were.
    events->EventDown("BUY");
    EXPECT_EQ(score(), 999);
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::Store(1)));

    // The score is changed behind the menu's back, so the purchase has to read the stored value
    // and not the "999" still on the label.
    PlayerPrefs::SetInt(Keys::score, 1000);
    events->EventDown("BUY");
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(money->text, "0");
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Store(1)), 1);
    EXPECT_FALSE(shown(select->Buy));
    EXPECT_TRUE(shown(select->Play));
    EXPECT_FALSE(shown(select->title[1]));

    // Seen again after a restart of the game.
    ReopenStore();
    // The new world needs its scenes registered again. The component pointers in the fixture
    // belong to the old world until Build replaces them.
    RestartWorld();
    for (std::string_view scene : Scenes::All) world().RegisterScene(std::string(scene), [] {});
    // Set before Build, because TrainSelect picks the vehicle it first shows from this value.
    Global::TrainSelect = 1;
    Build();
    EXPECT_TRUE(shown(select->trains[1]));
    EXPECT_FALSE(shown(select->trains[0]));
    EXPECT_TRUE(shown(select->Play));
    EXPECT_FALSE(shown(select->Buy));
}

TEST_F(VehicleMenus, BrowsingStopsAtBothEndsAndShowsOneVehicle) {
    Build();
    EXPECT_FALSE(shown(select->buttonPrev));
    events->EventDown("PrevTrain");  // already at the first
    EXPECT_EQ(select->indexTrain, 0);
    // Three presses reach the last vehicle, index 3, and the other three must neither run past the
    // end nor wrap round to 0.
    for (int i = 0; i < 6; ++i) events->EventDown("NextTrain");
    EXPECT_EQ(select->indexTrain, 3);
    EXPECT_EQ(Global::TrainSelect, 3);
    EXPECT_FALSE(shown(select->buttonNext));
    EXPECT_TRUE(shown(select->buttonPrev));
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(shown(select->trains[static_cast<size_t>(v)]), v == 3) << v;
        EXPECT_EQ(shown(select->panels[static_cast<size_t>(v)]), v == 3) << v;
    }
    events->EventDown("PrevTrain");
    events->EventDown("PrevTrain");
    events->EventDown("PrevTrain");
    EXPECT_EQ(select->indexTrain, 0);
    EXPECT_FALSE(shown(select->buttonPrev));
    EXPECT_TRUE(shown(select->buttonNext));
    EXPECT_TRUE(shown(select->Play));  // vehicle 0 is always owned
    EXPECT_FALSE(shown(select->title[0]));
}

TEST_F(VehicleMenus, SliderPricesAreForTheWholeValueAndNeverBelowTheBoughtOne) {
    // Svalue takes the vehicle and then the slider. It is stored before Build, so that the slider
    // starts at the bought value of 2.
    PlayerPrefs::SetFloat(Keys::Svalue(0, 1), 2.0f);
    Build();
    fc::Slider& slider = *select->sliders[1];
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);

    struct Case {
        // value is what the slider is dragged to, and shownValue is where it must stand
        // afterwards.
        float value;
        float shownValue;
        float cost;
        const char* label;
        bool buyShown;
    };
    const Case cases[] = {
        {3, 3, 1500, "1500", true},  // not 750, the step from 2
        {1, 2, 0, "", false},        // snaps back to what was bought
        {2, 2, 0, "", false},
        {5, 5, 3750, "3750", true},
    };
    // The rows run in turn on one slider. Nothing is bought in between, so the lower limit stays
    // at 2 for all of them.
    for (const Case& c : cases) {
        slider.setValue(c.value);
        EXPECT_FLOAT_EQ(slider.value(), c.shownValue) << c.value;
        EXPECT_FLOAT_EQ(select->cost[1], c.cost) << c.value;
        EXPECT_EQ(select->money[1]->text, c.label) << c.value;
        EXPECT_EQ(shown(select->buybutton[1]), c.buyShown) << c.value;
    }
    // The tested prices fit 250 * n * (n + 1) / 2, with n the slider value cut to a whole number:
    // 1 gives 250, 2 gives 750, 3 gives 1500 and 5 gives 3750. So 2.7 costs the same as 2, and 0.5
    // costs nothing.
    EXPECT_EQ(TrainSelect::PriceFor(1), 250);
    EXPECT_EQ(TrainSelect::PriceFor(2.7f), 750);
    EXPECT_EQ(TrainSelect::PriceFor(0.5f), 0);
    select->sliders[0]->setValue(0.5f);  // no whole number reached: nothing to buy
}

TEST_F(VehicleMenus, BuyingAnUpgradeStoresTheSliderAndIsPaidOnce) {
    PlayerPrefs::SetInt(Keys::score, 2000);
    Build();
    select->sliders[2]->setValue(3);
    events->EventDown("BUYs3");
    // Value 3 costs 1500, which leaves 500 of the 2000.
    EXPECT_EQ(score(), 500);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Keys::Svalue(0, 2)), 3.0f);
    EXPECT_FALSE(shown(select->buybutton[2]));
    events->EventDown("BUYs3");  // the same value again costs nothing more
    EXPECT_EQ(score(), 500);

    select->sliders[0]->setValue(2);  // 750, more than is left
    // Called directly with the slider's index, which is what "BUYs1" stands for. The refusal
    // writes no key and leaves the buy button up for another try.
    events->BuyUP(0);
    EXPECT_EQ(score(), 500);
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::Svalue(0, 0)));
    EXPECT_TRUE(shown(select->buybutton[0]));
}

TEST_F(VehicleMenus, LevelPurchasesFollowThePriceTable) {
    // The price rises by 1000 a level up to 8000 at level 7 and stays there. The table counts from
    // 0, hence n - 1 below.
    const int prices[] = {2000, 3000, 4000, 5000, 6000, 7000, 8000, 8000, 8000, 8000};
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(MyButtomEvents::LevelPrice(n).price, prices[n - 1]) << n;
        // opens is the number that a purchase writes to LS.
        EXPECT_EQ(MyButtomEvents::LevelPrice(n).opens, n) << n;
    }
    PlayerPrefs::SetInt(Keys::score, 1999);
    Build(Scenes::Menu3);
    events->EventDown("buy1");
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LS), 0);
    EXPECT_EQ(score(), 1999);

    PlayerPrefs::SetInt(Keys::score, 2000);
    events->EventDown("buy1");
    // LS is the index of the highest open level counted from 0. With 1 stored, level 2 is open and
    // level 3 is next on offer.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LS), 1);
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(money->text, "0");
    // The list now shows level 2 open and offers level 3.
    EXPECT_EQ(levels->textLevels[1]->text, "2");
    // An open level shows its number on the label and the spriteUnLock material on the cube behind
    // it.
    EXPECT_EQ(levels->textLevels[1]->transform().parent()->GetComponent<fc::Renderer>()->sharedMaterial(), open);
    EXPECT_TRUE(levels->textLevels[2]->text.empty());
    EXPECT_FALSE(shown(levels->buttonbuy[1]));
    EXPECT_TRUE(shown(levels->buttonbuy[2]));

    PlayerPrefs::SetInt(Keys::score, 8000);
    // Purchases need not go in order: LS jumps from 1 straight to 9.
    events->EventDown("buy9");
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LS), 9);
}

TEST_F(VehicleMenus, LevelButtonsSetLevelAndDirectionAndStartOnlyWhenOpen) {
    struct Case {
        const char* button;
        int ls;
        int level;
        bool reverse;
        bool starts;
    };
    // Level n starts once LS is at least n - 1. With LS at 5, Level6 starts and Level7 does not.
    // Levels 6, 7 and 10 are expected to run in reverse, the lower ones here forwards.
    const Case cases[] = {
        {"GameMenu", 0, 1, false, true},  // level 1: no lock test
        {"Level2", 0, 2, false, false},  {"Level2", 1, 2, false, true},   {"Level3", 1, 3, false, false},
        {"Level5", 4, 5, false, true},   {"Level6", 5, 6, true, true},    {"Level7", 5, 7, true, false},
        {"Level10", 9, 10, true, true},  {"Level10", 8, 10, true, false},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetInt(Keys::LS, c.ls);
        Build(Scenes::Menu3);
        // Preset to the opposite, so the check below passes just when the button has really
        // written the flag.
        Global::reverse = !c.reverse;
        events->EventDown(c.button);
        // Level and direction are set even for a locked level; the lock holds back nothing but the
        // scene load.
        EXPECT_EQ(Global::currentLVL, c.level) << c.button;
        EXPECT_EQ(Global::reverse, c.reverse) << c.button;
        EXPECT_EQ(loaded(), c.starts ? Scenes::Game1 : Scenes::Menu3) << c.button << " LS " << c.ls;
    }
}

TEST_F(VehicleMenus, PanelsScenesAndUnknownNames) {
    Build(Scenes::Menu2);
    events->EventDown("Back");  // nothing to go back to from the showroom
    EXPECT_EQ(loaded(), Scenes::Menu2);
    // Names that match no button must leave the scene alone. Level 1 is started by "GameMenu", so
    // "Level1" does nothing here either.
    events->EventDown("nothing at all");
    events->EventDown("buy11");
    events->EventDown("Level1");
    EXPECT_EQ(loaded(), Scenes::Menu2);

    // playMenu1 swaps two panels inside the scene, while playMenu2 further down loads another
    // scene.
    events->EventDown("playMenu1");
    EXPECT_TRUE(shown(events->GUI2));
    EXPECT_FALSE(shown(events->GUI1));

    GameObject* mag = Make("mag");
    // The dispatcher is given no reference to this component, so it has to find it in the scene
    // when "mag" arrives.
    auto* panel = mag->AddComponent<ShowHideMag>();
    panel->mag = Make("shop");
    panel->mag->SetActive(false);
    events->EventDown("mag");
    EXPECT_TRUE(shown(panel->mag));

    events->EventDown("playMenu2");
    EXPECT_EQ(loaded(), Scenes::Menu3);
    // The load has removed the earlier menu, so it is built again before events is used. The same
    // goes for the Build after "Back".
    Build(Scenes::Menu3);
    events->EventDown("Back");
    EXPECT_EQ(loaded(), Scenes::Menu2);
    Build(Scenes::Menu2);
    events->EventDown("MainMenu");
    EXPECT_EQ(loaded(), Scenes::MainMenu);
}

TEST_F(VehicleMenus, LevelListShowsOnlyTheOpenLevels) {
    Build(Scenes::Menu3);
    EXPECT_EQ(levels->textLevels[0]->text, "1");
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(levels->textLevels[static_cast<size_t>(i)]->text.empty()) << i;
    // No LS has been stored, which reads as 0: level 1 is open, and of the two buttons checked the
    // one for level 2 is on offer.
    EXPECT_TRUE(shown(levels->buttonbuy[1]));
    EXPECT_FALSE(shown(levels->buttonbuy[2]));
    // The argument is an index from 0, and the result is true for an open level, in spite of the
    // method's name.
    EXPECT_FALSE(levels->GetLockLevel(1));
    EXPECT_TRUE(levels->GetLockLevel(0));
    // The two calls above account for these lines: the index 1 is logged once, and the status 0
    // once for each call.
    EXPECT_EQ(log().Count("Тыкнули:1"), 1);
    EXPECT_EQ(log().Count("Статус:0"), 2);
}

TEST_F(VehicleMenus, FinishingALevelNeverLowersTheOpenLevel) {
    struct Case {
        std::string_view scene;
        int stored;
        int finished;
        int expected;
    };
    // In the two game scenes the result is the larger of the stored and the finished level: 5 and
    // 2 give 5, 2 and 7 give 7.
    const Case cases[] = {
        {Scenes::Game1, 5, 2, 5},  // bought levels stay open
        {Scenes::Game1, 0, 1, 1},  // finishing level 1 opens level 2
        {Scenes::Game1, 3, 4, 4}, {Scenes::Game2, 2, 7, 7},
        {Scenes::Menu2, 2, 7, 2},  // outside a level nothing changes
    };
    for (const Case& c : cases) {
        RestartWorld();
        world().RegisterScene(std::string(c.scene), [] {});
        world().RegisterScene(std::string(Scenes::Menu3), [] {});
        // The scene is loaded before the unlocker runs, since LevelUnLock decides by the current
        // scene whether LS may change.
        LoadScene(std::string(c.scene));
        PlayerPrefs::SetInt(Keys::LS, c.stored);
        Global::currentLVL = c.finished;
        auto* unlocker = MakeWith<LevelUnLocker>("Finish");
        Step();
        unlocker->LevelUnLock();
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::LS), c.expected) << c.scene << " " << c.stored << " " << c.finished;
    }
    // Back to the level list 120 frames later, running again even if paused.
    fc::Time::setTimeScale(0);
    Step(118);
    EXPECT_EQ(world().sceneName(), Scenes::Menu2);
    Step(2);
    EXPECT_EQ(world().sceneName(), Scenes::Menu3);
    EXPECT_FLOAT_EQ(fc::Time::timeScale(), 1.0f);
}

class TrainPanels : public fc::test::WorldFixture {
protected:
    ShopPanel* Panel(int type) {
        world().BeginBuild();
        GameObject* go = Make("Panel");
        auto* panel = go->AddComponent<ShopPanel>();
        // The type picks what the panel sells: 1 is the engine, 2 the brakes, and 3 buys nothing.
        // It is set before the first Step, in which the panel reads its stored level.
        panel->type = type;
        panel->indicator = Make("Indicator")->AddComponent<fc::Image>();
        panel->btnBuy = Make("Buy");
        panel->btnBuy->AddComponent<fc::Image>();
        world().EndBuild();
        Step();
        return panel;
    }
    // Alpha of the Buy button's image: 1 when lit, about 0.333 when dimmed.
    float opacity(const ShopPanel& p) const { return p.btnBuy->GetComponent<fc::Image>()->color.a; }
    fc::Text* label = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        // The label is made before any panel. No panel is handed a reference to it, yet they write
        // the score there.
        label = MakeWith<fc::Text>("TextScore");
    }
};

TEST_F(TrainPanels, EnginePanelFillsUpToAHundredThenDims) {
    PlayerPrefs::SetInt(Keys::score, 1000);
    PlayerPrefs::SetInt(Keys::TrainEngine, 95);
    ShopPanel* engine = Panel(1);
    EXPECT_EQ(label->text, "$1000");
    EXPECT_EQ(engine->ind, 95);
    EXPECT_FLOAT_EQ(opacity(*engine), 1.0f);
    // A step adds 10, but 95 + 10 stops at 100. The full 100 is still charged, so 1000 becomes
    // 900.
    engine->Buy();
    EXPECT_EQ(engine->ind, 100);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::TrainEngine), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 900);
    EXPECT_EQ(label->text, "$900");
    // At 100 there is nothing left to buy, so the score stays at 900.
    engine->Buy();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 900);
    Step();
    EXPECT_NEAR(opacity(*engine), 0.333f, 1e-4);
    // The bar's width is the level divided by 100: full at 100, and 0.1 for the brakes at 10 in
    // the next test.
    EXPECT_FLOAT_EQ(engine->indicator->transform().localScale().x, 1.0f);
}

TEST_F(TrainPanels, BrakesCostTwoHundredThoughTheButtonLightsFromAHundred) {
    // 150 lies between the two limits: enough to light the button, too little for a brake step at
    // 200.
    PlayerPrefs::SetInt(Keys::score, 150);
    ShopPanel* brakes = Panel(2);
    EXPECT_FLOAT_EQ(opacity(*brakes), 1.0f);
    brakes->Buy();
    EXPECT_EQ(brakes->ind, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 150);
    PlayerPrefs::SetInt(Keys::score, 200);
    brakes->Buy();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::TrainBrakes), 10);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 0);
    Step();
    EXPECT_NEAR(opacity(*brakes), 0.333f, 1e-4);
    EXPECT_FLOAT_EQ(brakes->indicator->transform().localScale().x, 0.1f);
    ShopPanel* inert = Panel(3);
    PlayerPrefs::SetInt(Keys::score, 500);
    inert->Buy();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 500);
}

class MenuHelpers : public fc::test::WorldFixture {};

TEST_F(MenuHelpers, ShowAndHideFollowTheirObjects) {
    auto* sh = MakeWith<ShowHide>();
    // All four helpers watch the same two menu objects, except that the OnOffReBtn takes a cube as
    // its second one.
    sh->menu = {Make("a"), Make("b")};
    sh->btn1 = Make("btn1");
    sh->btn2 = Make("btn2");
    auto* shb = MakeWith<ShowHideBtn>();
    shb->g1 = sh->menu[0];
    shb->g2 = sh->menu[1];
    shb->b1 = Make("b1");
    auto* inv = MakeWith<ShowHideBtn>();
    inv->g1 = sh->menu[0];
    inv->g2 = sh->menu[1];
    inv->invert = true;
    inv->b1 = Make("i1");
    auto* oor = MakeWith<OnOffReBtn>();
    oor->g1 = sh->menu[0];
    // Made as a cube because OnOffReBtn looks at whether the renderer is enabled, not at whether
    // the object is active.
    oor->g2 = fc::CreatePrimitive(fc::PrimitiveType::Cube, "model", fc::Color::white());
    oor->b1 = Make("o1");
    struct Case {
        bool a, b, drawn;
        bool shows, inverted, followsModel;
    };
    // shows is a or b, inverted is neither of them, and followsModel is a or drawn. The last row
    // sets drawn alone and so tells the model rule from the menu rule.
    const Case cases[] = {
        {false, false, false, false, true, false},
        {true, false, false, true, false, true},
        {false, true, true, true, false, true},
        {false, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        sh->menu[0]->SetActive(c.a);
        sh->menu[1]->SetActive(c.b);
        oor->g2->GetComponent<fc::Renderer>()->setEnabled(c.drawn);
        // The helpers compare their objects once a frame, so the new states show up after this
        // step.
        Step();
        EXPECT_EQ(sh->b, c.shows);
        EXPECT_EQ(sh->btn1->activeSelf(), c.shows);
        EXPECT_EQ(sh->btn2->activeSelf(), c.shows);
        EXPECT_EQ(shb->b1->activeSelf(), c.shows);
        EXPECT_EQ(inv->b1->activeSelf(), c.inverted);
        EXPECT_EQ(oor->b1->activeSelf(), c.followsModel);
    }
}

TEST_F(MenuHelpers, KeepAwakeSurvivesLoadsAndPolicyOpensOnlyAnAddress) {
    world().RegisterScene("Next", [] {});
    GameObject* keeper = Make("ON");
    keeper->AddComponent<ON>();
    Step();
    EXPECT_EQ(fc::Screen::sleepTimeout(), fc::SleepTimeout::NeverSleep);
    LoadScene("Next");
    // The same object must be found after the load, not a fresh one with the same name.
    EXPECT_EQ(GameObject::Find("ON"), keeper);
    // The sleep setting is shared by the whole process, so it is put back for the tests that
    // follow.
    fc::Screen::Reset();

    std::vector<std::string> opened;
    // The handler records each address in place of opening a browser.
    fc::Application::SetUrlHandler([&](std::string_view url) { opened.emplace_back(url); });
    auto* policy = MakeWith<BtnPrivacyPolicy>();
    policy->OpenPolicy();
    EXPECT_TRUE(opened.empty());
    BtnPrivacyPolicy::address = "https://example.org/privacy; rm -rf ~";
    policy->OpenPolicy();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], BtnPrivacyPolicy::address);  // handed over whole, never to a shell
    // The handler refers to the local list opened, so it is removed before the list goes away.
    fc::Application::SetUrlHandler(nullptr);
}

TEST_F(MenuHelpers, SelectedtrainShowsTheChosenModel) {
    for (int chosen : {0, 2, 3, 7}) {
        RestartWorld();
        // Set before the component exists, as Selectedtrain reads the choice when it starts.
        Global::TrainSelect = chosen;
        auto* sel = MakeWith<Selectedtrain>();
        for (int v = 0; v < 4; ++v) {
            sel->trains.emplace_back(Make("model" + std::to_string(v)));
            // Model 0 starts visible, so choosing 2 or 3 must both hide one model and show
            // another.
            sel->trains.back()->SetActive(v == 0);
        }
        Step();
        for (int v = 0; v < 4; ++v) {
            // 7 is past the end of the list, and in that case the models stay as they were set up,
            // with 0 visible.
            const bool expected = chosen < 4 ? v == chosen : v == 0;
            EXPECT_EQ(sel->trains[static_cast<size_t>(v)]->activeSelf(), expected) << chosen << " " << v;
        }
    }
}

// A 3D button: a unit cube with its collider.
GameObject* Button3D(const std::string& name, fc::Vector3 at = {}) {
    GameObject* go = fc::CreatePrimitive(fc::PrimitiveType::Cube, name, fc::Color::white());
    go->AddComponent<fc::BoxCollider>();
    go->transform().setPosition(at);
    return go;
}

// A camera looking down +Z at a row of 3D buttons.
class PickedButtons : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        world().RegisterScene("Menu3", [] {});
        GameObject* cam = Make("Camera");
        // ButtonMy is given no camera, so it relies on the one with this tag.
        cam->setTag("MainCamera");
        camera = cam->AddComponent<fc::Camera>();
        cam->transform().setPosition({0, 0, -10});
    }
    // Takes a place in the world and projects it to pixels, so the tests hold for any screen size.
    // The mouse stays in this state until the next call.
    void Point(fc::Vector3 world, bool down) {
        const fc::Vector3 s = camera->WorldToScreenPoint(world);
        fc::Input::SetMousePosition({s.x, s.y});
        fc::Input::SetMouseButton(0, down);
        Step();
    }
    fc::Camera* camera = nullptr;
};

TEST_F(PickedButtons, PressGreysReleaseOverTheButtonReportsItsName) {
    // The receiver of the button's name; its reaction to "playMenu2" is the scene load checked at
    // the end.
    MakeWith<MyButtomEvents>("Events");
    GameObject* go = Button3D("playMenu2");
    go->AddComponent<ButtonMy>();
    Step();
    auto colour = [&] { return go->GetComponent<fc::Renderer>()->material()->color; };
    // Hovering with the button up first makes the next call a fresh press on the cube.
    Point({0, 0, 0}, false);
    Point({0, 0, 0}, true);
    EXPECT_EQ(colour(), fc::Color::grey());
    Point({4, 0, 0}, true);  // dragged off: white, and letting go there does nothing
    EXPECT_EQ(colour(), fc::Color::white());
    Point({4, 0, 0}, false);
    EXPECT_EQ(world().sceneName(), "");
    Point({0, 0, 0}, true);
    EXPECT_EQ(colour(), fc::Color::grey());
    Point({0, 0, 0}, false);
    // One more frame, so that the load asked for on release can take place.
    Step();
    EXPECT_EQ(world().sceneName(), "Menu3");
}

TEST_F(PickedButtons, Screen2BrowsesUnlockedFirstModelAndPlaysThroughTheFader) {
    world().RegisterScene("GameMenu", [] {});
    auto* chooser = MakeWith<Screen2>("Chooser");
    // Screen2 gets its camera directly and does not depend on the tag.
    chooser->GUICam = camera;
    for (int i = 0; i < 3; ++i) chooser->car.emplace_back(Make("car" + std::to_string(i)));
    // The cubes are one unit wide and their centres two apart, so a click at -2, 0 or 2 can hit
    // just one of them.
    chooser->next = Button3D("next", {2, 0, 0});
    chooser->back = Button3D("back", {-2, 0, 0});
    chooser->play = Button3D("Play");
    chooser->car_lock = Make("lock");
    chooser->screenFader = MakeWith<ScreenFader>("Fader");
    // The fader is parked here so that nothing fades until Play is clicked.
    chooser->screenFader->fadeState = ScreenFader::FadeState::Stop;
    Step(2);
    EXPECT_EQ(chooser->rot, 90);
    EXPECT_FALSE(chooser->back->activeSelf());
    EXPECT_TRUE(chooser->play->activeSelf());
    // Press and release fall in separate frames, and a third frame lets the chooser act on the
    // click.
    auto click = [&](fc::Vector3 at) {
        Point(at, true);
        Point(at, false);
        Step();
    };
    click({2, 0, 0});
    EXPECT_EQ(chooser->i_car, 1);
    // Car 0 can be played and car 1 is locked, so the lock takes the place of the Play button.
    EXPECT_TRUE(chooser->car_lock->activeSelf());
    EXPECT_FALSE(chooser->play->activeSelf());
    EXPECT_TRUE(chooser->car[1]->activeSelf());
    EXPECT_FALSE(chooser->car[0]->activeSelf());
    click({2, 0, 0});
    EXPECT_EQ(chooser->i_car, 2);
    // Index 2 is the last of three cars, so there is nothing further to browse to.
    EXPECT_FALSE(chooser->next->activeSelf());
    // Two clicks back to the first car, which also brings the Play button back for the last part.
    click({-2, 0, 0});
    click({-2, 0, 0});
    EXPECT_EQ(chooser->i_car, 0);
    click({0, 0, 0});  // the fader darkens, then the game scene loads
    // Long enough for the fade to finish. The test asks that the scene is loaded by then, not at
    // which moment.
    StepSeconds(5);
    EXPECT_EQ(world().sceneName(), "GameMenu");
}

}  // namespace
}  // namespace firecity
