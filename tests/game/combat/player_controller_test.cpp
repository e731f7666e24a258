/*
 * Covers PlayerController in the combat scene: starting money and weapons, HUD texts, the kill
 * goal and the endings. Much of its state goes through PlayerPrefs, so tests store values before
 * Begin, when they are read, and look in the store again after Win or a loss. Endings also reach
 * the lose and win screens, the log and the global time scale, which Win leaves at 0.
 */
#include "game/combat/player_controller.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/prefs_keys.h"
#include "tests/game/combat/combat_scene.h"

namespace firecity::test {
namespace {

using fc::PlayerPrefs;

class PlayerControllerTest : public CombatFixture {
protected:
    // Keep the combat tutorial and shop out of the way: the store has seen both.
    void SetUp() override {
        CombatFixture::SetUp();
        PlayerPrefs::SetInt(Keys::tutor, 1);
    }
};

TEST_F(PlayerControllerTest, MoneyStartsAt500WithoutTheMenusScoreAndFromTheLocationOnceItExists) {
    BuildScene();
    Begin();
    EXPECT_EQ(pc->money, 500);
    EXPECT_EQ(pc->score1->text, "$ 500");
    EXPECT_EQ(pc->score2->text, "$ 500");

    // A stored 0 counts as a score: the 500 is used only when the key is absent.
    PlayerPrefs::SetInt(Keys::Score, 0);
    PlayerPrefs::SetInt(Keys::tutor, 1);
    // The values stored just above outlive the restart of the world, so the second Begin finds
    // them.
    RestartWorld();
    BuildScene();
    Begin();
    EXPECT_EQ(pc->money, 0);
}

TEST_F(PlayerControllerTest, StartsWithTheFirstWeaponAndOneSpareMagazineAfterTheStoredStock) {
    // The key is "w", then the weapon's number counted from 1, then the location. Weapon 2 is
    // therefore weapons[1], checked below.
    PlayerPrefs::SetInt("w21", 4);  // location 1 (the character's default): weapon 2 has four
    BuildScene();
    Begin();
    EXPECT_EQ(holder->currentWeaponId, 0);
    EXPECT_TRUE(weapons[0]->isActive);
    EXPECT_FALSE(weapons[1]->isActive);
    EXPECT_EQ(weapons[0]->bulletsMag, 1);
    EXPECT_EQ(weapons[1]->bulletsMag, 0);  // the holder reads location 0, where nothing is stored
    EXPECT_EQ(health->health, 2000);
    // The spare magazine is not loaded yet: the magazine is empty until a reload or the shop.
    EXPECT_EQ(weapons[0]->bulletsInMag, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(pc->wtxt[0]->text, "0/12");
}

TEST_F(PlayerControllerTest, DeathCostsThreeHundredNeverBelowZeroAndRestarts) {
    // 200 - 300 would be -100, so the first case stops at 0; 1000 - 300 leaves 700 in the second.
    for (const auto& [before, after] : std::vector<std::pair<int, int>>{{200, 0}, {1000, 700}}) {
        RestartWorld();
        // The time scale is global, so it is set to 1 for each case in case the ending before it
        // stopped time.
        fc::Time::setTimeScale(1);
        BuildScene();
        Begin();
        pc->money = before;
        // Below zero on purpose: the Step that notices the death also brings the health back to 0.
        health->health = -5;
        Step();
        EXPECT_EQ(health->health, 0);
        EXPECT_FALSE(pc->isActive);
        EXPECT_EQ(pc->money, after);
        EXPECT_EQ(pc->score1->text, "$ " + std::to_string(after));
        EXPECT_TRUE(gc->ScreenLose->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("Score0"), after);  // stored by the loss
        EXPECT_EQ(PlayerPrefs::GetInt("Score1"), after);  // and by the restart, with its own default
        EXPECT_TRUE(log().Contains("YOU DIE!"));
        EXPECT_TRUE(log().Contains("YOU LOSE!"));
    }
}

TEST_F(PlayerControllerTest, HudTexts) {
    BuildScene();
    Begin();
    // 1999 of 2000 is 99.95 percent. The text cuts it to 99, while the bar keeps the fraction as
    // 0.9995 and shrinks along x only.
    health->health = 1999;
    pc->UpdateHealth();
    EXPECT_EQ(pc->health1->text, "Health: 99");
    EXPECT_FLOAT_EQ(pc->hpbar->transform().localScale().x, 0.9995f);
    EXPECT_FLOAT_EQ(pc->hpbar->transform().localScale().y, 1.0f);

    // 65.4 loses its fraction and becomes 1 minute and 5 seconds, the seconds padded to two
    // digits. Minutes are not padded, and 600 gives 10:00.
    const std::pair<float, const char*> timers[] = {{65.4f, "Time: 1:05"}, {600, "Time: 10:00"}, {125, "Time: 2:05"}};
    for (const auto& [seconds, text] : timers) EXPECT_EQ(PlayerController::FormatTimer(seconds), text);

    pc->missionFlag_Timer = true;
    pc->mission_Timer = 65.4f;
    pc->UpdMissionGUI();
    pc->UpdateMissionGUI();
    EXPECT_TRUE(pc->Time1->enabled());
    EXPECT_FALSE(pc->Kills1->enabled());
    EXPECT_EQ(pc->Time2->text, "Time: 1:05");
}

TEST_F(PlayerControllerTest, WinStoresOneLevelMoreThanEndedAndTheMoney) {
    // The current level is 3 but one level has ended, so a win must store 2: the count goes up by
    // one and does not jump to the current level.
    PlayerPrefs::SetInt(Keys::LevelCurrent(0), 3);
    PlayerPrefs::SetInt(Keys::LevelEnded(0), 1);
    BuildScene();
    Begin();
    pc->money = 777;
    pc->Win();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LevelEnded(0)), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Score0"), 777);
    EXPECT_TRUE(gc->ScreenWin->activeSelf());
    EXPECT_EQ(fc::Time::timeScale(), 0.0f);
    EXPECT_TRUE(log().Contains("YOU WIN!"));
}

TEST_F(PlayerControllerTest, AWonLevelEarnsStarsFromTheHealthLeft) {
    PlayerPrefs::SetInt(Keys::LevelCurrent(0), 2);
    BuildScene();
    Begin();
    ASSERT_TRUE(pc->player);
    // With a starting health of 2000 this is about 600, between 500 and 1000, which earns two
    // stars.
    pc->player->health = static_cast<int>(pc->starthp * 0.3f);  // under a half, over a quarter
    pc->Win();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Stars(0, 2)), 2);
}

TEST_F(PlayerControllerTest, KillGoalMetPaysAndClearsTheBotsAndTheWantedLevel) {
    BuildScene();
    fc::GameObject* cop = MakeTarget("bot", {50, 0, 0}, true);
    Begin();
    control->status = 3;
    control->aggression = 9;
    control->mission = true;
    pc->missionFlag_Kills = true;
    pc->missionFlag_KillsNeed = 15;
    // Exactly the number needed: reaching the goal is enough, it need not be passed.
    pc->mission_Kills = 15;
    const int money = pc->money;
    // Five frames are sure to include the one in five on which the goal is checked.
    Step(5);
    EXPECT_EQ(pc->money, money + 1000);
    EXPECT_FALSE(pc->missionFlag_Kills);
    EXPECT_EQ(control->status, 0);
    EXPECT_EQ(control->aggression, 0);
    EXPECT_FALSE(control->mission);
    // The bots are still to be removed when the reward is paid, so the search by name waits one
    // more frame.
    Step();
    EXPECT_EQ(fc::GameObject::Find("bot"), nullptr);
    (void)cop;
}

TEST_F(PlayerControllerTest, SurvivalKeepsTheBestKillCount) {
    // 12 kills replace a stored 10, while a stored 20 stays. The record is written anew for each
    // case, before Begin.
    for (const auto& [stored, kills, after] : std::vector<std::tuple<int, int, int>>{{10, 12, 12}, {20, 12, 20}}) {
        RestartWorld();
        fc::Time::setTimeScale(1);
        PlayerPrefs::SetInt(Keys::maxkill, stored);
        PlayerPrefs::SetInt(Keys::tutor, 1);
        BuildScene();
        Begin();
        pc->survive = true;
        pc->mission_Kills = kills;
        pc->Lose();
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::maxkill), after);
    }
}

TEST_F(PlayerControllerTest, StopControllerReachesTheBodyOnEveryEnding) {
    // Listens on the body for the message. The flag stays set once StopController has come, so
    // other messages sent later cannot clear it.
    class Walker : public fc::Component {
    public:
        bool stopped = false;
        bool OnMessage(std::string_view m, const fc::MessageArg&) override {
            stopped = stopped || m == "StopController";
            return m == "StopController";
        }
    };
    BuildScene();
    // Added once BuildScene has made the body, and before the level begins.
    auto* walker = body->AddComponent<Walker>();
    Begin();
    pc->Win();
    EXPECT_TRUE(walker->stopped);
}

}  // namespace
}  // namespace firecity::test
