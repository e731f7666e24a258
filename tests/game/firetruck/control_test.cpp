/*
 * Drives the Control component the way a player and the frame loop would: tests call its button
 * methods or write its public fields, step frames, then read back fields, HUD objects, stored
 * preferences and the log. Stored preferences have to be written before the scene is built,
 * because the first frame reads them. That first frame also uses up one kFrame of the mission
 * clock, so expected times are one frame short. The time scale, the UI pick and the steering flags
 * are static and outlive a scene, so tests set them before relying on them. A second fixture loads
 * the scene through the world to follow exits and replays.
 */
#include "game/firetruck/control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/screen_fader.h"
#include "game/flow/ui.h"
#include "tests/game/firetruck/control_scene.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {
namespace {

using fc::PlayerPrefs;
using fc::Time;

class ControlTest : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Pausing sets the static scale to 0, and a test that ends paused would otherwise freeze
        // the frames of the next one.
        Time::setTimeScale(1);
    }
    void TearDown() override {
        // Drops the pointers before the world that holds the objects goes down.
        scene_.reset();
        Time::setTimeScale(1);
        WorldFixture::TearDown();
    }

    // Builds the scene and runs the first frame, in which everything starts.
    ControlScene& Build(ControlScene::Options o = {}) {
        scene_ = std::make_unique<ControlScene>(o);
        Step();
        return *scene_;
    }
    Control& C() { return *scene_->control; }
    // Reads the object's own flag, not its parents'. A null reference also counts as hidden, so a
    // false result does not prove that the object exists.
    bool Shown(const fc::Ref<fc::GameObject>& go) const { return go && go->activeSelf(); }

    std::unique_ptr<ControlScene> scene_;
};

// --- start-up -------------------------------------------------------------

TEST_F(ControlTest, FreshStoreStartsMissionOneInDrivingMode) {
    ControlScene& s = Build();
    Control& c = C();

    EXPECT_EQ(c.lvlcount, 1);
    EXPECT_EQ(c.lvlprogress, 1);
    ASSERT_EQ(c.fires.size(), 1u);
    // Mission 1 lights one of the three sites, and the test does not assume which. It counts the
    // lit ones here and asks the chosen fire for its distance below.
    int lit = 0;
    for (size_t i = 0; i < s.sites.size(); ++i) lit += s.Lit(i) ? 1 : 0;
    EXPECT_EQ(lit, 1) << "one site lit, the others dark";
    EXPECT_EQ(c.currmiss.get(), c.fires[0].get());
    // For the site at 60 this is 60 / 3 + 30 = 50 seconds, less the one frame already run.
    EXPECT_NEAR(c.time, s.DistanceOf(c.fires[0].get()) / 3 + 30 - kFrame, 1e-3);

    // With nothing stored, power matches level 4 in the formula of the upgrades test: 4 * 0.8 + 4
    // = 7.2.
    EXPECT_FLOAT_EQ(c.power, 7.2f);
    EXPECT_FLOAT_EQ(c.waterbar, 3200);
    EXPECT_FLOAT_EQ(c.waterbarcurrent, 3200) << "the jet's own start must not undo the tank size";
    EXPECT_FLOAT_EQ(c.enginespeed, 37);
    EXPECT_FLOAT_EQ(s.driver->maxspeed, 37);
    EXPECT_EQ(c.carcontroll.get(), s.driver);
    EXPECT_TRUE(c.TUTOR);
    EXPECT_TRUE(c.prefsLoaded);

    EXPECT_EQ(c.scoretext->text, "Score: 0");
    EXPECT_EQ(c.scoretext3->text, "Score: 0");
    EXPECT_EQ(c.lvltext->text, "Mission: 1");
    EXPECT_EQ(c.firetext->text, "Fire: 0/1");
    EXPECT_EQ(c.timer->text, Control::FormatTime(c.time));

    // Driving mode with the joystick hidden.
    EXPECT_TRUE(Shown(c.by_auto_btn));
    EXPECT_FALSE(Shown(c.move_btn));
    EXPECT_FALSE(Shown(c.end_menu));
    EXPECT_FALSE(Shown(c.pause_menu));
    EXPECT_FALSE(Shown(c.Player));
    EXPECT_FALSE(s.joystick->enabled());
    EXPECT_TRUE(s.driver->enabled());
    // Entering driving mode shows View 3 although cam is set to 0, so cam is not simply the index
    // of the view on screen.
    EXPECT_EQ(s.Target(), s.ViewAt(3));
    EXPECT_TRUE(s.follow->Switch);
    EXPECT_EQ(c.cam, 0);
    EXPECT_FALSE(c.start);
    // Start-up goes into driving mode once and logs this text once; getting out does not log it,
    // getting in again does.
    EXPECT_EQ(log().Count("Нажали"), 1);

    // The player's marker rides on the vehicle, centred, keeping its height.
    EXPECT_EQ(c.player_detected->transform().parent(), &s.car->transform());
    const fc::Vector3 pd = c.player_detected->transform().localPosition();
    EXPECT_FLOAT_EQ(pd.x, 0);
    EXPECT_FLOAT_EQ(pd.y, 1.5f);
    EXPECT_FLOAT_EQ(pd.z, 0);

    // The player's vehicle is told apart by its own identity.
    EXPECT_FALSE(c.name_car.empty());
    EXPECT_EQ(c.name_car, s.identity->name_car);
    EXPECT_NE(c.cc.get(), nullptr);
}

TEST_F(ControlTest, AllowanceGrowsWithDistanceAndMission) {
    struct Case {
        int stored;  // "LevelCurrent0"
        std::vector<float> distances;
        int mission;
        float allowance;
    };
    // Each row has as many sites as its mission has fires, so all of them are lit and the sum does
    // not depend on which are picked. Mission 2 gives 60 / 6 + 10 = 20 and 120 / 6 + 10 = 30,
    // together 50. Mission 3 gives 270 / 6 = 45 for the way plus 20 in total, which is 65.
    const std::vector<Case> cases = {
        {0, {90}, 1, 90.0f / 3 + 30},  // a stored 0 reads as mission 1
        {1, {90}, 1, 90.0f / 3 + 30},
        {2, {60, 120}, 2, 60.0f / 6 + 10 + 120.0f / 6 + 10},
        {3, {60, 90, 120}, 3, 65},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("stored " + std::to_string(k.stored) + ", sites " + std::to_string(k.distances.size()));
        RestartWorld();
        PlayerPrefs::SetInt(Keys::LevelCurrent(0), k.stored);
        ControlScene::Options o;
        o.siteDistances = k.distances;
        Build(o);
        EXPECT_EQ(C().lvlcount, k.mission);
        EXPECT_EQ(C().fires.size(), k.distances.size());
        EXPECT_NEAR(C().time, k.allowance - kFrame, 1e-3);
        for (size_t i = 0; i < k.distances.size(); ++i) EXPECT_TRUE(scene_->Lit(i));
    }
}

TEST_F(ControlTest, MissionReadsTheChosenLocationAndUpgrades) {
    PlayerPrefs::SetInt(Keys::Location, 2);
    PlayerPrefs::SetInt(Keys::LevelCurrent(2), 2);
    // A decoy: location 2 is chosen, so the 3 stored for location 0 must not become the mission.
    PlayerPrefs::SetInt(Keys::LevelCurrent(0), 3);
    PlayerPrefs::SetInt(Keys::Upgrade(0), 2);
    PlayerPrefs::SetInt(Keys::Upgrade(1), 5);
    PlayerPrefs::SetInt(Keys::Upgrade(2), 0);
    PlayerPrefs::SetInt(Keys::score, 250);
    PlayerPrefs::SetInt(Keys::tutor, -1);  // any value but 0 keeps the tutorial on
    ControlScene& s = Build();
    EXPECT_EQ(C().lvlcount, 2);
    // Each level is the stored upgrade plus 3: 2, 5 and 0 become 5, 8 and 3.
    EXPECT_EQ(C().lvl, (std::array<int, 3>{5, 8, 3}));
    EXPECT_FLOAT_EQ(C().enginespeed, 40);
    EXPECT_FLOAT_EQ(s.driver->maxspeed, 40);
    // Level 8 gives 6.4 + 4 = 10.4.
    EXPECT_FLOAT_EQ(C().power, 8 * 0.8f + 4);
    EXPECT_FLOAT_EQ(C().waterbarcurrent, 2900);
    EXPECT_EQ(C().score, 250);
    EXPECT_EQ(C().scoretext->text, "Score: 250");
    EXPECT_TRUE(C().TUTOR);
}

TEST_F(ControlTest, FewerSitesThanFiresLightsWhatExists) {
    // Mission 5 asks for more fires than the two sites can give. The count of fires left has to
    // match what is lit, or it could never reach zero and the mission could not be won.
    PlayerPrefs::SetInt(Keys::LevelCurrent(0), 5);
    ControlScene::Options o;
    o.siteDistances = {60, 120};
    ControlScene& s = Build(o);
    EXPECT_EQ(C().fires.size(), 2u);
    EXPECT_TRUE(s.Lit(0));
    EXPECT_TRUE(s.Lit(1));
    EXPECT_EQ(C().lvlprogress, 2) << "only the lit fires can be put out";
    // The extra 4 seconds per fire go with mission 5, not with the two fires lit: 14 + 24 = 38.
    EXPECT_NEAR(C().time, 60.0f / 6 + 4 + 120.0f / 6 + 4 - kFrame, 1e-3);
}

TEST_F(ControlTest, TimeFormat) {
    // Seconds are cut, not rounded, and padded to two digits: 125.7 is two minutes and 5.7
    // seconds, shown as 2:05, and 9.99 stays at 0:09. Negative time shows as zero.
    const std::vector<std::pair<float, std::string>> cases = {
        {125.7f, "Time: 2:05"}, {59.2f, "Time: 0:59"}, {600, "Time: 10:00"},
        {10, "Time: 0:10"},     {9.99f, "Time: 0:09"}, {-1.5f, "Time: 0:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Control::FormatTime(seconds), text) << seconds;
}

// --- modes ----------------------------------------------------------------

TEST_F(ControlTest, LeavingAndEnteringTheVehicle) {
    ControlScene& s = Build();
    Control& c = C();
    // A moving vehicle, so that the stop on getting out can be seen.
    s.body->setVelocity({4, 0, 3});
    UI::button = "by_auto";
    UI::butt = 1;

    c.ButtonUgon();  // out
    EXPECT_FLOAT_EQ(s.body->mass(), 5000);
    EXPECT_EQ(s.body->velocity(), fc::Vector3::zero());
    EXPECT_FALSE(s.driver->enabled());
    EXPECT_FALSE(s.chase->enabled());
    EXPECT_TRUE(s.follow->enabled());
    EXPECT_TRUE(s.joystick->enabled());
    EXPECT_TRUE(Shown(c.move_btn));
    EXPECT_FALSE(Shown(c.by_auto_btn));
    EXPECT_FALSE(c.caronot);
    EXPECT_EQ(c.cam, 5);
    EXPECT_EQ(s.Target(), s.ViewAt(5));
    EXPECT_TRUE(s.follow->Switch);
    EXPECT_FALSE(UI::button.has_value());
    EXPECT_EQ(UI::butt, 0);
    // Still the one entry from start-up, since getting out adds none.
    EXPECT_EQ(log().Count("Нажали"), 1);

    Step(3);
    // Moved off zero so that the reset on getting in can be seen.
    c.camera->transform().setLocalPosition({1, 2, 3});
    c.ButtonUgon();  // back in
    EXPECT_FLOAT_EQ(s.body->mass(), 1500);
    EXPECT_TRUE(s.driver->enabled());
    EXPECT_TRUE(s.chase->enabled());
    EXPECT_EQ(s.chase->playerCar.get(), &s.car->transform());
    // Moved to the vehicle and switched on: the chase camera starts right behind it, not where it was.
    const fc::Vector3 behind = s.chase->transform().position() - s.car->transform().position();
    // Leaving y out lets the ground distance and the height be checked apart, whatever way the
    // vehicle faces.
    EXPECT_NEAR(fc::Vector2(behind.x, behind.z).magnitude(), s.chase->distance, 1e-3f);
    EXPECT_NEAR(behind.y, s.chase->height, 1e-3f);
    EXPECT_FALSE(s.follow->enabled());
    EXPECT_FALSE(s.joystick->enabled());
    EXPECT_FALSE(Shown(c.move_btn));
    EXPECT_TRUE(Shown(c.by_auto_btn));
    EXPECT_TRUE(c.caronot);
    EXPECT_EQ(c.cam, 0);
    EXPECT_EQ(s.Target(), s.ViewAt(3));
    EXPECT_EQ(c.camera->transform().localPosition(), fc::Vector3::zero());
    EXPECT_EQ(log().Count("Нажали"), 2);
    for (const fc::LogEntry& e : log().entries()) {
        if (e.text == "Нажали") {
            EXPECT_EQ(e.level, fc::LogLevel::Error);
        }
    }
}

TEST_F(ControlTest, CameraButtonWhileDriving) {
    ControlScene& s = Build();
    Control& c = C();
    struct Press {
        int cam;
        float height;
        std::string logged;
    };
    // The third press repeats the first to show that the button goes round between two views and
    // does not run on to a third.
    for (const Press& p : {Press{1, 30, "VIEW1"}, Press{0, 4.36f, "VIEW0"}, Press{1, 30, "VIEW1"}}) {
        SCOPED_TRACE(p.logged);
        // Moved away before each press, so every press has to bring it back to zero by itself.
        c.camera->transform().setLocalPosition({1, 1, 1});
        c.ButtonCam();
        EXPECT_EQ(c.cam, p.cam);
        EXPECT_FLOAT_EQ(s.chase->height, p.height);
        // Here the target is the view numbered cam, unlike the View 3 shown on entering driving
        // mode.
        EXPECT_EQ(s.Target(), s.ViewAt(p.cam));
        EXPECT_FALSE(s.follow->Switch);
        EXPECT_EQ(c.camera->transform().localPosition(), fc::Vector3::zero());
    }
    EXPECT_EQ(log().Count("VIEW1"), 2);
    EXPECT_EQ(log().Count("VIEW0"), 1);
    EXPECT_TRUE(s.click->oneShots().empty()) << "the click belongs to the on-foot button";
}

TEST_F(ControlTest, CameraButtonOnFootAlternatesFiveAndSix) {
    ControlScene& s = Build();
    Control& c = C();
    c.ButtonUgon();
    ASSERT_EQ(s.Target(), s.ViewAt(5));  // leaving shows View 5: the very first press must change it
    struct Press {
        int cam;
        bool orbit;
    };
    int clicks = 0;
    // View 5 comes with Switch on, as it does after getting out, and view 6 with it off.
    for (const Press& p : {Press{6, false}, Press{5, true}, Press{6, false}}) {
        SCOPED_TRACE(p.cam);
        c.ButtonCam();
        EXPECT_EQ(c.cam, p.cam);
        EXPECT_EQ(s.Target(), s.ViewAt(p.cam));
        EXPECT_EQ(s.follow->Switch, p.orbit);
        // The list of one-shots is not emptied between presses, so the expected count grows by one
        // each time.
        EXPECT_EQ(s.click->oneShots().size(), static_cast<size_t>(++clicks));
    }
    EXPECT_EQ(log().Count("VIEW5"), 0);
}

TEST_F(ControlTest, ShortViewListDoesNotCrash) {
    ControlScene::Options o;
    // Only views 0 and 1 exist, while start-up wants 3 and walking wants 5 and 6. The target then
    // stays null and cam still moves on.
    o.views = 2;
    o.tutorialPages = 2;
    ControlScene& s = Build(o);
    EXPECT_EQ(s.Target(), nullptr);
    C().ButtonUgon();
    C().ButtonCam();
    C().ButtonCam();
    C().ButtonUgon();
    C().OpenTutor(7);
    // Page 7 is not in the list of two, yet asking for it pauses the game all the same.
    EXPECT_TRUE(C().Pause);
    C().CloseTutor(7);
    EXPECT_EQ(C().cam, 0);
}

TEST_F(ControlTest, ButtonsThatClearThePick) {
    ControlScene& s = Build();
    Control& c = C();
    struct Case {
        const char* name;
        bool onFoot;
        void (Control::*button)();
    };
    for (const Case& k : {Case{"cam at the wheel", false, &Control::ButtonCam},
                          Case{"cam on foot", true, &Control::ButtonCam}, Case{"drive", false, &Control::ButtonKprD},
                          Case{"reverse", false, &Control::ButtonKprf}, Case{"play", false, &Control::ButtonPlay}}) {
        SCOPED_TRACE(k.name);
        // The drive button is shown only at the wheel, so equality means the wrong mode and one
        // toggle puts it right. This has to come before the pick is set, because ButtonUgon clears
        // the pick itself and would hide what the tested button does.
        if (Shown(c.by_auto_btn) == k.onFoot) c.ButtonUgon();
        UI::button = "picked";
        UI::butt = 2;
        (c.*k.button)();
        EXPECT_FALSE(UI::button.has_value());
        EXPECT_EQ(UI::butt, 0);
    }
    EXPECT_FALSE(s.click->oneShots().empty());
}

TEST_F(ControlTest, SteeringSchemes) {
    ControlScene& s = Build();
    struct Case {
        void (Control::*button)();
        bool giro, rule;
    };
    // The two flags are never on together, and the arrow scheme is both of them off. Each press
    // must also reach the driver component.
    for (const Case& k :
         {Case{&Control::ButtonRuleControl, false, true}, Case{&Control::ButtonGiroControl, true, false},
          Case{&Control::ButtonArrowControl, false, false}}) {
        (C().*k.button)();
        EXPECT_EQ(Control::girocontrol, k.giro);
        EXPECT_EQ(Control::rulecontrol, k.rule);
        EXPECT_EQ(s.driver->useAccelerometerForSteering, k.giro);
        EXPECT_EQ(s.driver->steeringWheelControl, k.rule);
    }
    // The arrow press left both flags off, so the true below can only come from this press, made
    // with no vehicle to pass it on to.
    C().car_transform = nullptr;
    C().ButtonGiroControl();  // nothing to push into
    EXPECT_TRUE(Control::girocontrol);
}

TEST_F(ControlTest, GearAndSettingsButtons) {
    Build();
    Control& c = C();
    // The two gear buttons take turns: pressing one hides it and shows the other.
    c.ButtonKprD();
    EXPECT_FALSE(Shown(c.kppD_btn));
    EXPECT_TRUE(Shown(c.kppR_btn));
    c.ButtonKprf();
    EXPECT_TRUE(Shown(c.kppD_btn));
    EXPECT_FALSE(Shown(c.kppR_btn));
    c.ButtonSettings();
    EXPECT_TRUE(Shown(c.setting));
    c.ButtonSettings();
    EXPECT_FALSE(Shown(c.setting));
}

TEST_F(ControlTest, PauseAndResumeWhileDriving) {
    ControlScene& s = Build();
    Control& c = C();
    c.misstext->SetActive(true);
    c.ButtonPause();
    EXPECT_TRUE(c.Pause);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Shown(c.pause_menu));
    EXPECT_FALSE(Shown(c.misstext));
    EXPECT_FALSE(Shown(c.by_auto_btn));
    EXPECT_FALSE(s.driver->enabled());
    // Pausing switches the driver off but leaves this flag alone, so the mode is still known when
    // play resumes.
    EXPECT_TRUE(c.caronot);

    const float left = c.time;
    Step(30);
    EXPECT_FLOAT_EQ(c.time, left) << "nothing runs while paused";

    c.ButtonPlay();
    EXPECT_FALSE(c.Pause);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Shown(c.pause_menu));
    EXPECT_TRUE(Shown(c.by_auto_btn));
    EXPECT_TRUE(s.driver->enabled());
    EXPECT_FALSE(s.joystick->enabled());
}

TEST_F(ControlTest, TheFireClockStandsStillWhileACombatMissionRuns) {
    Build();
    Control& c = C();
    const float before = c.time;
    c.mission = true;
    Step(60);
    EXPECT_FLOAT_EQ(c.time, before);
    EXPECT_EQ(c.timer->text, Control::FormatTime(before));
    c.mission = false;
    // Sixty steps take one second off the clock, so a frame is 1/60 s.
    Step(60);
    EXPECT_NEAR(c.time, before - 1.0f, 1e-3);
}

TEST_F(ControlTest, PauseAndResumeOnFoot) {
    ControlScene& s = Build();
    Control& c = C();
    c.ButtonUgon();
    c.ButtonPause();
    EXPECT_FALSE(s.joystick->enabled());
    // Stays false through the pause, and resuming then brings back the joystick and not the
    // driver.
    EXPECT_FALSE(c.caronot);
    c.ButtonPlay();
    EXPECT_TRUE(s.joystick->enabled());
    EXPECT_FALSE(Shown(c.by_auto_btn));
    EXPECT_FALSE(s.driver->enabled());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ControlTest, RadioCyclesThroughTheList) {
    Build();
    Control& c = C();
    fc::AudioSource& radio = *c.radio_source;
    struct Press {
        bool on;
        int index;
    };
    // The index moves on with every press, also when switching off, and wraps after 2. From 0 it
    // runs 1, 2, 0, 1, so a song is passed over between two that are heard.
    for (const Press& p : {Press{true, 1}, Press{false, 2}, Press{true, 0}, Press{false, 1}}) {
        c.ButtonRadio();
        EXPECT_EQ(c.radiob, p.on);
        EXPECT_EQ(radio.isPlaying(), p.on);
        EXPECT_EQ(c.i_radio, p.index);
        EXPECT_EQ(radio.clip, c.radio[static_cast<size_t>(p.index)]);
    }
    // An empty list puts the index back from 1 to 0.
    c.radio.clear();
    c.ButtonRadio();
    EXPECT_EQ(c.i_radio, 0);
}

// --- wanted level ----------------------------------------------------------

TEST_F(ControlTest, WantedLevelSetsSpawnDelayAndCap) {
    Build();
    Control& c = C();
    GameController& gc = *c.cc;
    struct Row {
        int status;
        float delay;
        int cap;
    };
    c.mission = true;  // holds the level still
    // The delay falls as the level rises, but the cap does not keep rising: level 3 allows 10 bots
    // and level 4 only 8.
    for (const Row& r : {Row{1, 15, 2}, Row{2, 10, 5}, Row{3, 6, 10}, Row{4, 5, 8}, Row{5, 4, 10}}) {
        c.status = r.status;
        c._t = 0;
        c.UpdateS();
        EXPECT_FLOAT_EQ(gc.botAddDelay, r.delay) << r.status;
        EXPECT_EQ(gc.botMax, r.cap) << r.status;
    }
    // 99 is in no row, so finding it afterwards shows that levels 0 and 6 wrote nothing.
    gc.botAddDelay = 99;
    for (int outside : {0, 6}) {
        c.status = outside;
        c.UpdateS();
        EXPECT_FLOAT_EQ(gc.botAddDelay, 99) << outside;
    }
}

TEST_F(ControlTest, WantedLevelRisesWithAggressionWhileABotIsAlive) {
    Build();
    Control& c = C();
    c.cc->botNum = 1;
    c.status = 1;
    // At level 1 the first three acts change nothing and the fourth raises the level. UpdateS is
    // called directly, so no frame runs in between.
    for (int act = 1; act <= 4; ++act) {
        c.aggression = act;
        c.UpdateS();
        EXPECT_EQ(c.status, act < 4 ? 1 : 2) << act;
    }
    c.status = 0;
    c.aggression = 1;
    c.UpdateS();
    EXPECT_EQ(c.status, 1) << "at level 0 one act raises it";
    c.mission = true;
    c.aggression = 100;
    c.UpdateS();
    EXPECT_EQ(c.status, 1) << "a combat mission holds the level";
}

TEST_F(ControlTest, WantedLevelFallsWhileNoBotIsAlive) {
    Build();
    Control& c = C();
    c.Pause = true;
    const float before = c._t;
    c.UpdateS();
    EXPECT_FLOAT_EQ(c._t, before) << "paused: nothing";
    c.Pause = false;
    c.cc->botNum = 0;
    c.status = 2;
    // With no bot alive the level drops after half the current delay. A delay of 10 gives 5
    // seconds, tried at 4.9 and 5.1. The drop to level 1 sets the delay to 15, so the next one
    // comes after 7.5 seconds, tried at 7.4 and 7.6.
    c.cc->botAddDelay = 10;
    c._t = 0;
    c.aggression = 50;
    auto stepTo = [&](float t) {
        // UpdateS adds the frame's delta itself, so starting one delta short lands it on t.
        c._t = t - Time::deltaTime();
        c.UpdateS();
    };
    stepTo(4.9f);
    EXPECT_EQ(c.status, 2);
    EXPECT_EQ(c.aggression, 0) << "reset at every step while no bot is alive";
    stepTo(5.1f);
    EXPECT_EQ(c.status, 1);
    EXPECT_FLOAT_EQ(c.cc->botAddDelay, 15);
    stepTo(7.4f);
    EXPECT_EQ(c.status, 1);
    stepTo(7.6f);
    EXPECT_EQ(c.status, 0);
}

TEST_F(ControlTest, WantedLevelAsksForABotOncePerDelay) {
    Build();
    Control& c = C();
    // One bot counted as alive keeps the level from falling during the wait.
    c.cc->botNum = 1;
    c.status = 3;  // 6 s
    c._t = 0;
    // Just under the 6 seconds of level 3; the next 0.2 seconds cross it.
    StepSeconds(5.9f);
    EXPECT_GT(c._t, 5.8f);
    StepSeconds(0.2f);
    EXPECT_LT(c._t, 0.2f) << "asked for a bot and started over";
    EXPECT_EQ(c.status, 3);
}

TEST_F(ControlTest, NoCombatControllerMeansNoWantedLevel) {
    ControlScene::Options o;
    o.withCombat = false;
    Build(o);
    Control& c = C();
    EXPECT_EQ(c.cc.get(), nullptr);
    c.aggression = 10;
    // Ten frames with aggression waiting show that the frame loop copes with no combat controller
    // and leaves the level at 0.
    Step(10);
    EXPECT_EQ(c.status, 0);
}

// --- score, HUD --------------------------------------------------------------

TEST_F(ControlTest, ScoreNeverGoesBelowZero) {
    PlayerPrefs::SetInt(Keys::score, 3);
    Build();
    Control& c = C();
    // 3 - 5 would be -2, so the score stops at 0 and is stored that way, while the pop-up still
    // shows the full -5.
    c.UpdateScore(-5);
    EXPECT_EQ(c.score, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::score), 0);
    EXPECT_EQ(c.scoretext2->text, "-5 penalty");
    EXPECT_EQ(c.scoretext->text, "Score: 0");
    EXPECT_FLOAT_EQ(c.timeradd, 3);
    c.UpdateScore(40);
    EXPECT_EQ(c.scoretext2->text, "+40");
    EXPECT_EQ(c.scoretext3->text, "Score: 40");
    c.UpdateScore(0);
    EXPECT_EQ(c.scoretext2->text, "+40") << "a zero change leaves the pop-up";
}

TEST_F(ControlTest, ScorePopUpFadesThenClears) {
    Build();
    Control& c = C();
    c.UpdateScore(10);
    Step();
    // The alpha is the time left on the pop-up, so it begins near 3 and falls below 1 only in the
    // last second.
    EXPECT_NEAR(c.scoretext2->color.a, 3 - kFrame, 1e-4);
    StepSeconds(3.1f);
    EXPECT_EQ(c.scoretext2->text, "");
}

TEST_F(ControlTest, BeaconLampsAlternate) {
    Build();
    Control& c = C();
    // Each value lies well inside its phase, so the one frame added by Step cannot carry it into
    // the next.
    c.migalkatimer = 0.2f;
    Step();
    EXPECT_TRUE(Shown(c.migalka[0]));
    EXPECT_FALSE(Shown(c.migalka[1]));
    c.migalkatimer = 0.7f;
    Step();
    EXPECT_FALSE(Shown(c.migalka[0]));
    EXPECT_TRUE(Shown(c.migalka[1]));
    c.migalkatimer = 1.2f;
    Step();
    // Past the end the count starts again from zero and then takes this frame's time.
    EXPECT_NEAR(c.migalkatimer, kFrame, 1e-5);
}

TEST_F(ControlTest, WaterBar) {
    Build();
    Control& c = C();
    // An odd scale that shows whether the bar was written. At 2500 it is left alone; 1000 gives
    // 0.5, as on a scale of 2000, where 2500 would overshoot to 1.25.
    c.wbar->transform().setLocalScale({7, 7, 7});
    c.waterbarcurrent = 2500;
    Step();
    EXPECT_EQ(c.wbar->transform().localScale(), (fc::Vector3{7, 7, 7}));
    c.waterbarcurrent = 1000;
    Step();
    EXPECT_EQ(c.wbar->transform().localScale(), (fc::Vector3{0.5f, 0.5f, 1}));
}

TEST_F(ControlTest, MissionTextHidesOnTheTwoHundredthFrameBeat) {
    Build();
    Control& c = C();
    // Moves on from the count Build leaves, since a count of 1 would end the loop below before it
    // had checked a single frame.
    Step();
    c.misstext->SetActive(true);
    while (Time::frameCount() % 200 != 1) {
        Step();
        ASSERT_TRUE(Shown(c.misstext)) << Time::frameCount();
    }
    Step();  // the frame numbered 200k + 1
    EXPECT_FALSE(Shown(c.misstext));
}

// --- mission outcome -----------------------------------------------------------

TEST_F(ControlTest, LastFireOutWinsAndLightsTheNextMission) {
    PlayerPrefs::SetInt(Keys::LevelCurrent(0), 2);
    ControlScene& s = Build();
    Control& c = C();
    c.ButtonUgon();  // spraying on foot
    s.jet->water = true;
    s.jet->fx_water->SetActive(true);
    const float left = c.time;

    // Stands in for putting out both fires; the controller notices the zero on its next frame.
    c.lvlprogress = 0;
    Step();
    EXPECT_EQ(c.lvlprogressStatus, 2);
    EXPECT_EQ(c.lvlcount, 3);
    EXPECT_EQ(c.lvlprogress, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelEnded(0)), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::LevelEnded(1)));
    EXPECT_EQ(c.score, 120);
    EXPECT_EQ(c.scoretext2->text, "+120");
    EXPECT_EQ(c.fires.size(), 3u);
    // The new mission has three fires for three sites, so all are lit and the added time is known:
    // 5 + 10 + 15 for the distances and 20 on top, 50 seconds in all.
    EXPECT_NEAR(c.time, left - kFrame + 30.0f / 6 + 60.0f / 6 + 90.0f / 6 + 20, 1e-3) << "time left carries on";
    EXPECT_TRUE(c.Pause);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Shown(c.WinMenu));
    // Back at the wheel, the jet stopped.
    EXPECT_TRUE(Shown(c.by_auto_btn));
    EXPECT_FALSE(s.jet->water);
    EXPECT_FALSE(s.jet->fx_water->activeSelf());

    c.ButtonPlay();
    // The HUD texts are checked after a frame of resumed play.
    Step();
    EXPECT_EQ(c.firetext->text, "Fire: 0/3");
    EXPECT_EQ(c.lvltext->text, "Mission: 3");
}

TEST_F(ControlTest, WinWhileAtTheWheelKeepsThePlayerThere) {
    ControlScene& s = Build();
    C().lvlprogress = 0;
    Step();
    EXPECT_TRUE(Shown(C().WinMenu));
    EXPECT_TRUE(Shown(C().by_auto_btn));
    // The mass would be 5000 if the win had toggled the mode instead of making sure of driving
    // mode.
    EXPECT_FLOAT_EQ(s.body->mass(), 1500);
}

TEST_F(ControlTest, LevelEndedAcrossAVisit) {
    PlayerPrefs::SetInt(Keys::LevelCurrent(0), 2);
    Build();
    Control& c = C();
    c.SavePlayerLevel();
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::LevelEnded(0))) << "nothing completed yet";
    for (int expected : {2, 3}) {
        c.lvlprogress = 0;
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelEnded(0)), expected);
        // A win pauses the game, so play must resume before the next zero can be noticed.
        c.ButtonPlay();
    }
    // Winning moves LevelEnded on but leaves the stored starting mission alone.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelCurrent(0)), 2) << "the chosen mission stays";
}

TEST_F(ControlTest, AWonMissionEarnsStarsFromTheShareOfItsTimeLeft) {
    PlayerPrefs::SetInt(Keys::Location, 1);
    PlayerPrefs::SetInt(Keys::LevelCurrent(1), 2);
    Build();
    Control& c = C();
    const float start = c.timeAtStart;
    // The shares below mean nothing unless the mission began with time on the clock.
    ASSERT_GT(start, 0);
    struct Case {
        float share;  // of the mission's starting time left at the win
        int stored;   // the rating kept afterwards
    };
    // Mission 2, then 3, then 4 (each won at once lights the next); a better
    // rating replaces a worse one of the same mission, never the other way.
    const Case cases[] = {{0.9f, 3}, {0.3f, 2}, {0.1f, 1}};
    int mission = 2;
    for (const Case& k : cases) {
        // The next frame takes kFrame off before the win is rated, so it is added here to land on
        // the share. timeAtStart is read anew each round because each win starts another mission.
        c.time = c.timeAtStart * k.share + kFrame;
        c.lvlprogress = 0;
        Step();
        // The default of -1 tells a missing rating from a stored one.
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::Stars(1, mission), -1), k.stored) << mission;
        c.ButtonPlay();
        ++mission;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::Stars(0, 2)));  // the location played, not another
    // Three wins from mission 2 have led to mission 5. Its best rating is planted first, and a win
    // with 5 percent of the time left must not lower it.
    PlayerPrefs::SetInt(Keys::Stars(1, 5), 3);
    c.time = 0.05f * c.timeAtStart + kFrame;
    c.lvlprogress = 0;
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Stars(1, 5)), 3);  // a poor replay keeps the best
}

TEST_F(ControlTest, ResumingAfterGameOverHidesTheGameOverPanel) {
    Build();
    Control& c = C();
    // Half a frame is left, so the next step takes the clock past zero.
    c.time = kFrame / 2;
    Step();
    ASSERT_TRUE(Shown(c.end_menu));
    c.ButtonPlay();
    EXPECT_FALSE(Shown(c.end_menu));
    EXPECT_FALSE(c.Pause);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ControlTest, TimerRunningOutEndsTheGame) {
    ControlScene& s = Build();
    Control& c = C();
    c.ButtonUgon();
    c.time = kFrame / 2;
    c.lvlprogress = 0;  // the same frame as the last fire: game over wins
    Step();
    EXPECT_TRUE(c.Pause);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Shown(c.end_menu));
    EXPECT_FALSE(Shown(c.WinMenu));
    EXPECT_FALSE(s.driver->enabled());
    EXPECT_FALSE(s.joystick->enabled());
    EXPECT_EQ(c.lvlcount, 1);
    // The clock is below zero by now, and the text still stops at 0:00.
    EXPECT_EQ(c.timer->text, "Time: 0:00");
}

// --- tutorial ----------------------------------------------------------------

TEST_F(ControlTest, FirstMovementOpensTheFirstPage) {
    ControlScene& s = Build();
    Control& c = C();
    // Only sideways speed counts, in either direction: 0.5 in x is too little even with 5 in z,
    // while -0.7 is enough.
    s.body->setVelocity({0.5f, 0, 5});
    Step();
    EXPECT_FALSE(c.oneshot);
    s.body->setVelocity({-0.7f, 0, 0});
    Step();
    EXPECT_TRUE(c.oneshot);
    EXPECT_TRUE(Shown(c.Tutotial[1]));
    EXPECT_TRUE(c.Pause);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(c.tutorOpened);
}

TEST_F(ControlTest, FirstPageOnlyInMissionOneWithTheTutorialOn) {
    struct Case {
        int mission;
        int tutor;
        bool opens;
    };
    // The first row is the one that should open the page; each of the others changes a single
    // condition. A speed of 3 is well above what the page needs.
    for (const Case& k : {Case{1, 1, true}, Case{2, 1, false}, Case{1, 0, false}}) {
        SCOPED_TRACE("mission " + std::to_string(k.mission) + ", tutor " + std::to_string(k.tutor));
        RestartWorld();
        PlayerPrefs::SetInt(Keys::LevelCurrent(0), k.mission);
        PlayerPrefs::SetInt(Keys::tutor, k.tutor);
        ControlScene& s = Build();
        s.body->setVelocity({3, 0, 0});
        Step();
        EXPECT_EQ(C().oneshot, k.opens);
        EXPECT_EQ(Shown(C().Tutotial[1]), k.opens);
        EXPECT_EQ(C().Pause, k.opens);
    }
}

TEST_F(ControlTest, TutorialChain) {
    Build();
    Control& c = C();
    c.OpenTutor(1);
    // Closing page n books page n + 1 for 5 seconds of game time later, which is why 4.9 seconds
    // show nothing and 0.2 more open it.
    c.CloseTutor(1);
    EXPECT_FALSE(Shown(c.Tutotial[1]));
    EXPECT_TRUE(c.Pause) << "closing does not resume";
    StepSeconds(6);
    EXPECT_FALSE(Shown(c.Tutotial[2])) << "the delay waits for play to resume";
    c.ButtonPlay();
    StepSeconds(4.9f);
    EXPECT_FALSE(Shown(c.Tutotial[2]));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(c.Tutotial[2]));
    EXPECT_TRUE(c.Pause);

    for (int page = 2; page <= 4; ++page) {
        c.CloseTutor(page);
        c.ButtonPlay();
        StepSeconds(5.1f);
        EXPECT_TRUE(Shown(c.Tutotial[static_cast<size_t>(page + 1)])) << page;
    }
    // Page 5 ends the chain: page 6 does not follow by itself.
    c.CloseTutor(5);
    c.ButtonPlay();
    StepSeconds(6);
    for (size_t page = 1; page < c.Tutotial.size(); ++page) EXPECT_FALSE(Shown(c.Tutotial[page])) << page;
    EXPECT_FALSE(c.Pause);
}

TEST_F(ControlTest, OpenPageBlocksOthersAndPageSixEndsTheTutorial) {
    Build();
    Control& c = C();
    c.OpenTutor(6);
    c.OpenTutor(7);
    EXPECT_FALSE(Shown(c.Tutotial[7]));
    c.CloseTutor(6);
    // The default of 1 means that a 0 read here was really stored.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::tutor, 1), 0);
    EXPECT_FALSE(c.TUTOR);
    // With the tutorial off an open request resumes play and still counts as open.
    c.OpenTutor(7);
    EXPECT_FALSE(Shown(c.Tutotial[7]));
    EXPECT_FALSE(c.Pause);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(c.tutorOpened);
}

// --- leaving the scene ----------------------------------------------------------

class ControlSceneFlow : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        for (const char* name : {"MainMenu", "SettingMenu"}) world().RegisterScene(name, [] {});
        world().RegisterScene("GameMenu", [this] {
            ++builds_;
            scene_ = std::make_unique<ControlScene>(ControlScene::Options{});
            fader_ = fc::GameObject::Create("Fader")->AddComponent<ScreenFader>();
            // Starts as Out, so that In can only come from the button under test.
            fader_->fadeState = ScreenFader::FadeState::Out;
            scene_->control->screenFader = fader_;
        });
        // Stored before the load, because the controller reads its mission in the first frame
        // after it.
        PlayerPrefs::SetInt(Keys::LevelCurrent(0), 2);
        LoadScene("GameMenu");
        Step();
    }
    int builds_ = 0;
    ScreenFader* fader_ = nullptr;
};

TEST_F(ControlSceneFlow, ExitAndShopLeaveAfterSavingTheLevel) {
    struct Case {
        void (Control::*button)();
        std::string scene;
    };
    for (const Case& k : {Case{&Control::ButtonExit, "MainMenu"}, Case{&Control::ButtonShop, "SettingMenu"}}) {
        SCOPED_TRACE(k.scene);
        // The first case ends in another scene, so the second has to load the game again.
        if (world().sceneName() != "GameMenu") {
            LoadScene("GameMenu");
            Step();
        }
        Control& c = C();
        // As if missions 2 and 3 had been won since the start, so the highest finished mission
        // saved is 4 - 1 = 3.
        c.lvlcount = 4;
        UI::button = "exit";
        // As when leaving from the pause menu; the scale must be back at 1 or the next scene would
        // stand still.
        Time::setTimeScale(0);
        (c.*k.button)();
        EXPECT_TRUE(c.Quit);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(fader_->fadeState, ScreenFader::FadeState::In);
        EXPECT_FALSE(UI::button.has_value());
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelEnded(0)), 3);
        EXPECT_EQ(world().sceneName(), "GameMenu") << "replaced only after the frame";
        scene_.reset();  // the load takes the objects with it
        Step();
        EXPECT_EQ(world().sceneName(), k.scene);
        // Puts the stored value back so the second case cannot pass on what the first one saved.
        PlayerPrefs::SetInt(Keys::LevelEnded(0), 0);
    }
}

TEST_F(ControlSceneFlow, ReplayReloadsTheSceneNowLoaded) {
    Control& c = C();
    c.lvlcount = 3;
    c.ButtonReplay();
    EXPECT_TRUE(c.Replay);
    EXPECT_EQ(fader_->fadeState, ScreenFader::FadeState::In);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelEnded(0)), 2);
    scene_.reset();
    Step();
    // The scene has the same name before and after, so the count is what proves the reload: one
    // build in SetUp and one now.
    EXPECT_EQ(builds_, 2);
    EXPECT_EQ(world().sceneName(), "GameMenu");
}

TEST_F(ControlSceneFlow, LeavingDuringTheFirstMissionStoresNothing) {
    // The visit began at mission 2 and is still there, so nothing has been finished and no key may
    // appear.
    C().ButtonExit();
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::LevelEnded(0)));
}

}  // namespace
}  // namespace firecity::test
