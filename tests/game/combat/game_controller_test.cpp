/*
 * Exercises the game controller on the shared combat scene: tutorial, shop, pause, bot spawning,
 * waves and the saving done when a level is left. Most tests build the scene, run the first frame,
 * then set public counters by hand and call one method directly, which keeps them independent of
 * real fights. Stored preferences, the time scale and panel visibility are the state they check.
 * Values that the start code reads, such as the location, have to be stored before the scene is
 * built.
 */
#include "game/combat/game_controller.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/prefs_keys.h"
#include "tests/game/combat/combat_scene.h"

namespace firecity::test {
namespace {

using fc::PlayerPrefs;

class GameControllerTest : public CombatFixture {};

TEST_F(GameControllerTest, FreshStoreShowsTheTutorialTwiceThenPausesIntoTheShop) {
    // What one start of the level should show: the two panels, the time scale and the tutorial
    // counter left in the store.
    struct Start {
        bool tutorShown;
        bool shopShown;
        float timeScale;
        int stored;
    };
    // Four starts in a row against one store. The counter falls by one each time, 1, 0, -1, -2,
    // and the tutorial gives way to the shop once it drops below zero.
    const Start expected[] = {{true, false, 1, 1}, {true, false, 1, 0}, {false, true, 0, -1}, {false, true, 0, -2}};
    for (const Start& e : expected) {
        // The world is new each round but the preferences carry over, which is what makes the
        // counter fall. The time scale is set back too, since the third round ends paused at 0.
        RestartWorld();
        fc::Time::setTimeScale(1);
        BuildScene();
        Begin();
        EXPECT_EQ(gc->tutor->activeSelf(), e.tutorShown);
        EXPECT_EQ(gc->SHOP->activeSelf(), e.shopShown);
        EXPECT_EQ(fc::Time::timeScale(), e.timeScale);
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::tutor), e.stored);
        EXPECT_FALSE(joy1->enabled());  // the start hides the joysticks, and the shop keeps them hidden
        // A second gate in the same scene does nothing.
        gc->OpenTutor();
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::tutor), e.stored);
    }
    EXPECT_TRUE(log().Contains("Loaded Level: 0"));
}

TEST_F(GameControllerTest, PauseStopsLivingBodiesOnlyAndResumeShowsTheJoysticks) {
    BuildScene();
    fc::GameObject* alive = MakeTarget("bot", {5, 0, 0}, true);
    fc::GameObject* dead = MakeTarget("bot", {6, 0, 0}, true);
    Begin();
    // Health decides who is paused, not the brain's flag: this bot has none left, so SetPause must
    // leave its brain as it is.
    dead->GetComponent<Player>()->health = 0;
    dead->GetComponent<DummyBrain>()->active = true;  // about to die this frame, not yet
    gc->SetPause(false);
    EXPECT_FALSE(pc->isActive);
    EXPECT_FALSE(alive->GetComponent<DummyBrain>()->active);
    EXPECT_TRUE(dead->GetComponent<DummyBrain>()->active);
    EXPECT_EQ(fc::Time::timeScale(), 0.0f);
    EXPECT_FALSE(joy1->enabled());
    gc->SetPause(true);
    EXPECT_TRUE(pc->isActive);
    EXPECT_TRUE(alive->GetComponent<DummyBrain>()->active);
    EXPECT_EQ(fc::Time::timeScale(), 1.0f);
    EXPECT_TRUE(joy1->enabled());
    EXPECT_TRUE(joy2->enabled());
}

TEST_F(GameControllerTest, MakeBotKeepsTheLimitAndPicksTemplatesByWantedLevel) {
    BuildScene();
    Begin();
    std::vector<int> built(3, 0);
    gc->bot.clear();
    // Each template counts its own builds, so the test can tell which one was picked. The index is
    // captured by value; by reference it would be read after the loop variable is gone.
    for (int i = 0; i < 3; ++i)
        gc->bot.emplace_back("bot" + std::to_string(i), [&built, i](fc::GameObject& root) {
            ++built[static_cast<size_t>(i)];
            root.setName("spawned");
        });
    gc->botMax = 2;
    gc->botNum = 2;
    // Two bots with a limit of two leave no room, so no template may be built.
    gc->MakeBot();
    EXPECT_EQ(built[0] + built[1] + built[2], 0);

    gc->botNum = 0;
    control->status = 4;
    // All 30 calls build although the limit is two, so MakeBot itself does not raise botNum for
    // these bare templates. At wanted level 4 only the first template is used.
    for (int i = 0; i < 30; ++i) gc->MakeBot();
    EXPECT_EQ(built[0], 30);
    control->status = 5;
    // The pick is random at level 5, so the test asks only that both other templates turn up
    // somewhere in 60 calls.
    for (int i = 0; i < 60; ++i) gc->MakeBot();
    EXPECT_GT(built[1], 0);
    EXPECT_GT(built[2], 0);

    // Every spawn lies on the ring of `radius` around a centre shifted by half the radius on x and z.
    for (fc::GameObject* go : fc::GameObject::FindGameObjectsWithTag("Untagged")) {
        // Other scene objects are untagged too; the name given by the template singles out the
        // spawns.
        if (go->name() != "spawned") continue;
        // The player stands at the origin and the radius is 20, so the centre is shifted by 10 on
        // x and z.
        const fc::Vector3 p = go->transform().position() - fc::Vector3{10, 0, 10};
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 20.0f, 1e-3f);
    }
}

TEST_F(GameControllerTest, LeavingStoresStockAndMoneyUnderTheLocationKeys) {
    PlayerPrefs::SetInt(Keys::Location, 2);
    BuildScene();
    Begin();
    weapons[0]->bulletsMag = 7;
    weapons[6]->bulletsMag = 3;
    pc->money = 1234;
    gc->Replay();
    // The key joins the weapon's number and the location: w12 is weapon 1 at location 2, w72 is
    // weapon 7 there.
    EXPECT_EQ(PlayerPrefs::GetInt("w12"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("w72"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Score2"), 1234);

    // The stored value is not a running maximum: level 3 stores 1 even though 10 was stored before
    // it.
    for (const auto& [level, levels] : std::vector<std::pair<int, int>>{{10, 10}, {1, 1}, {3, 1}}) {
        gc->currentLevel = level;
        gc->LoadMenu();
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::levels), levels) << "level " << level;
    }
    EXPECT_EQ(fc::Time::timeScale(), 1.0f);
}

TEST_F(GameControllerTest, LeavingWithoutThePlayersBodyKeepsTheStoredStock) {
    // No weapons or player character are linked in this test, so Replay must leave these entries
    // alone and not overwrite them with zeros.
    PlayerPrefs::SetInt("w11", 5);
    PlayerPrefs::SetInt("Score1", 900);
    fc::GameObject* g = Make("GameController");
    auto* lone = g->AddComponent<GameController>();
    Step();
    lone->Replay();
    EXPECT_EQ(PlayerPrefs::GetInt("w11"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Score1"), 900);
}

TEST_F(GameControllerTest, WaveArithmetic) {
    BuildScene();
    Begin();
    // Three of six are killed and two are standing, so one is still to come, and two is below the
    // limit of five.
    gc->botNum = 2;
    gc->botMax = 5;
    gc->botInWave = 6;
    pc->mission_Kills = 3;
    EXPECT_TRUE(gc->CanMakeBotinWave());

    // The wave is used up and it is also the last one, 1 of 1, so no next wave may be announced.
    pc->mission_Kills = 6;
    gc->waveNumber = 1;
    gc->waveMAX = 1;
    EXPECT_FALSE(gc->CanMakeBotinWave());
    EXPECT_FALSE(gc->Nextwave->activeSelf());
    EXPECT_FALSE(gc->endwave);

    // With waves left the same question has a side effect: it still answers false, but also marks
    // the wave as ended and shows the panel.
    gc->waveMAX = 3;
    EXPECT_FALSE(gc->CanMakeBotinWave());
    EXPECT_TRUE(gc->endwave);
    EXPECT_TRUE(gc->Nextwave->activeSelf());

    gc->botNum = 5;
    EXPECT_FALSE(gc->CanMakeBotinWave());
}

TEST_F(GameControllerTest, ShopOpensPausedAndItsSecondCloseHidesTheGamePanel) {
    BuildScene();
    Begin();
    gc->StartShop();
    EXPECT_TRUE(gc->SHOP->activeSelf());
    EXPECT_TRUE(gc->GAME->activeSelf());
    EXPECT_EQ(fc::Time::timeScale(), 0.0f);
    EXPECT_FALSE(pc->isActive);

    gc->CloseShop();
    EXPECT_FALSE(gc->SHOP->activeSelf());
    EXPECT_TRUE(gc->GAME->activeSelf());
    EXPECT_TRUE(joy1->enabled());
    EXPECT_EQ(fc::Time::timeScale(), 0.0f);  // the close button resumes after it

    // The first close brought the joysticks back. Hiding them here lets the last check show that
    // the second close does not.
    gc->HideJOY();
    gc->StartShop();
    gc->CloseShop();
    EXPECT_FALSE(gc->GAME->activeSelf());
    EXPECT_FALSE(joy1->enabled());
}

TEST_F(GameControllerTest, TutorialPagesAimTheCameraAndThePageAfterTheLastOpensTheShop) {
    BuildScene();
    Begin();
    gc->NextTutor(2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gc->tutorl[static_cast<size_t>(i)]->activeSelf(), i == 2);
    EXPECT_EQ(control->my_camera->target.get(), &gc->tutortarget[2]->transform());
    EXPECT_FALSE(gc->SHOP->activeSelf());
    // The shop must override this choice, moving both the camera's target and the stored index to
    // 5; changing only one would leave them out of step.
    control->cam = 6;  // the eyes view chosen before the pages
    gc->NextTutor(4);
    EXPECT_TRUE(gc->SHOP->activeSelf());
    EXPECT_EQ(control->my_camera->target.get(), &control->View[5]->transform());
    EXPECT_EQ(control->cam, 5) << "the camera button's next press leaves the view the shop shows";
}

TEST_F(GameControllerTest, GameAddressOpensOnlyWhenSet) {
    BuildScene();
    Begin();
    gc->OpenGameURL();
    EXPECT_EQ(fc::Application::lastOpenedUrl(), "");
    gc->gameURL = "https://example.com/firecity";
    gc->OpenGameURL();
    EXPECT_EQ(fc::Application::lastOpenedUrl(), "https://example.com/firecity");
}

TEST_F(GameControllerTest, MissionTextHidesAfterThreeSeconds) {
    BuildScene();
    Begin();
    gc->StartCoroutine(gc->Mission());
    // The two waits, 2.9 s and then 3.1 s in total, lie on either side of the three-second mark.
    StepSeconds(2.9f);
    EXPECT_TRUE(gc->miss->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(gc->miss->activeSelf());
}

}  // namespace
}  // namespace firecity::test
