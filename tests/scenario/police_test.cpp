// The police in the shipped game scene, with real physics and navigation: the
// wanted level brings cops that chase and shoot the player on foot, cops left
// far behind are sent away, and a cop the player shoots down pays and leaves
// a coin.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/names.h"
#include "content/scenes.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_driver.h"
#include "game/combat/bot_controller.h"
#include "game/combat/game_controller.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"
#include "game/combat/weapon_input.h"
#include "game/firetruck/coin.h"
#include "game/firetruck/control.h"
#include "game/flow/prefs_keys.h"
#include "tests/scenario/game_scene_fixture.h"

namespace firecity {
namespace {

using fc::Vector3;

class Police : public test::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(gc, nullptr);
        control->TUTOR = false;
        fc::UiDriver::Click(*control->by_auto_btn);  // out of the fire engine, armed
        Step(3);
        body = &gc->player->gameObject();
        ASSERT_TRUE(body->activeSelf());
    }

    std::vector<BotController*> Cops() const { return fc::FindObjectsOfType<BotController>(); }
    float Nearest() const {
        float best = 1e9f;
        for (const BotController* c : Cops())
            best = std::min(best, Vector3::Distance(c->transform().position(), body->transform().position()));
        return best;
    }
    Player& Health() const { return *body->GetComponent<Player>(); }
    int BossCount() const {
        int n = 0;
        for (const BotController* c : Cops()) n += c->isBos ? 1 : 0;
        return n;
    }

    fc::GameObject* body = nullptr;
};

TEST_F(Police, TheWantedLevelBringsCopsWithinTheLimitThatChaseAndShootThePlayer) {
    EXPECT_TRUE(Cops().empty());  // none at wanted level 0
    control->status = 2;
    control->_t = 1000;  // the first call for a cop is due
    float firstSeen = -1;
    bool shooting = false;
    for (int frame = 0; frame < 60 * 60 && !(shooting && Health().health < Player::kPlayerHealth); ++frame) {
        Step();
        ASSERT_LE(static_cast<int>(Cops().size()), std::max(gc->botMax, 1));
        ASSERT_EQ(gc->botNum, static_cast<int>(Cops().size()));
        if (firstSeen < 0 && !Cops().empty()) firstSeen = Nearest();
        for (const BotController* c : Cops()) shooting = shooting || c->state == BotController::kShoot;
    }
    ASSERT_GT(firstSeen, 0) << "no cop came";
    EXPECT_TRUE(shooting);
    EXPECT_LT(Health().health, Player::kPlayerHealth);
    EXPECT_LT(Nearest(), std::max(firstSeen, BotController::kSightRange));
}

TEST_F(Police, CopsLeftFarBehindAreSentAway) {
    control->status = 2;
    control->_t = 1000;
    for (int frame = 0; frame < 60 * 40 && Cops().empty(); ++frame) Step();
    ASSERT_FALSE(Cops().empty());
    std::vector<fc::Ref<BotController>> first;
    for (BotController* c : Cops()) first.emplace_back(c);
    // The player is suddenly far away: across the lake of the town's edge, out of every street.
    body->transform().setPosition(body->transform().position() + Vector3{0, 0, -400});
    Step(40);
    for (const auto& c : first) EXPECT_EQ(c, nullptr);
}

TEST_F(Police, ACopShotDownByThePlayerPaysAndLeavesACoin) {
    const Vector3 at = body->transform().position() + body->transform().forward() * 7.0f + Vector3{0, 1, 0};
    fc::Ref<fc::GameObject> cop =
        fc::Instantiate(fc::Resources::Load(Assets::PoliceBot), at, fc::Quaternion::identity());
    ASSERT_TRUE(cop);
    Step(2);
    const int money = gc->playerController->money;
    const int kills = gc->playerController->mission_Kills;
    Vector3 fell;
    // A fresh store's pistol has its one spare magazine still to load.
    gc->playerWeapons->Current()->WeaponRechargeNow();
    fc::Input::SetButton(WeaponInput::kFire, true, "test");
    for (int frame = 0; frame < 60 * 20 && cop; ++frame) {
        fell = cop->transform().position();
        Step();
    }
    fc::Input::SetButton(WeaponInput::kFire, false, "test");
    ASSERT_FALSE(cop) << "the cop survived";
    EXPECT_EQ(gc->playerController->mission_Kills, kills + 1);
    EXPECT_GE(gc->playerController->money, money + 10);
    bool coin = false;
    for (const Coin* c : fc::FindObjectsOfType<Coin>())
        coin = coin || Vector3::Distance(c->transform().position(), fell) < 1.5f;
    EXPECT_TRUE(coin);
}

TEST_F(Police, TheSurvivalLevelSendsTheBossWhoIsNeverSentAway) {
    EXPECT_EQ(BossCount(), 0);  // not in an ordinary level
    RestartWorld();
    fc::PlayerPrefs::SetInt(Keys::Location, 0);
    fc::PlayerPrefs::SetInt(Keys::LevelCurrent(0), GameController::kSurvivalLevel);
    content::RegisterScenes();
    LoadScene("GameMenu");
    Step(3);
    ASSERT_EQ(BossCount(), 1);
    BotController* boss = nullptr;
    for (BotController* c : Cops())
        if (c->isBos) boss = c;
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetComponent<Player>()->health, 600 * GameController::kSurvivalLevel);
    // Far from the player, it stays.
    Step(2 * BotController::kDespawnEvery);
    EXPECT_EQ(BossCount(), 1);
}

}  // namespace
}  // namespace firecity
