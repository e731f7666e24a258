// The combat half of the game scene as it ships, with real physics: stepping
// out of the fire engine armed, walking, blowing up a barrel, the weapon shop,
// dying, and the combat tutorial or shop at a level's start.
#include <gtest/gtest.h>

#include "content/names.h"
#include "content/scenes.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "game/combat/game_controller.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/combat/vehicle_seat.h"
#include "game/combat/wbarrel.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"
#include "game/firetruck/control.h"
#include "game/flow/prefs_keys.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::PlayerPrefs;
using fc::Vector3;

class Combat : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content::RegisterScenes();
        Load();
    }
    void Load() {
        LoadScene("GameMenu");
        Step(2);
        control = fc::FindObjectOfType<Control>();
        gc = fc::FindObjectOfType<GameController>();
        ASSERT_NE(control, nullptr);
        ASSERT_NE(gc, nullptr);
        body = gc->player ? &gc->player->gameObject() : nullptr;
        ASSERT_NE(body, nullptr);
        control->TUTOR = false;  // the fire tutorial's pages would pause the game
    }
    void GetOut() {
        fc::UiDriver::Click(*control->by_auto_btn);
        Step(3);
    }
    fc::GameObject* Shown(const char* name) const { return fc::GameObject::Find(name); }
    PlayerController& Character() const { return *gc->playerController; }
    WeaponController& Holder() const { return *gc->playerWeapons; }

    Control* control = nullptr;
    GameController* gc = nullptr;
    fc::GameObject* body = nullptr;
};

TEST_F(Combat, SteppingOutBesideTheDoorWalkingAndBackInCarriesTheBody) {
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(Shown("combat_hud"), nullptr);
    const fc::Transform& car = *control->car_transform;
    GetOut();
    ASSERT_TRUE(body->activeSelf());
    EXPECT_NE(Shown("combat_hud"), nullptr);
    const Vector3 offset = car.InverseTransformPoint(body->transform().position());
    EXPECT_LT(offset.x, -1.0f);  // on the driver's (left) side
    EXPECT_NEAR(Vector3::Dot(body->transform().forward(), car.forward()), 1.0f, 0.02f);

    const Vector3 from = body->transform().position();
    fc::Input::SetAxis("Walk Y", 1.0f, "test");
    StepSeconds(1.0f);
    fc::Input::SetAxis("Walk Y", 0.0f, "test");
    const Vector3 walked = body->transform().position() - from;
    EXPECT_GT(Vector3::Dot(walked, car.forward()), 3.0f);

    fc::UiDriver::Click(*control->move_btn);
    Step(2);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(body->transform().IsChildOf(&car));
    EXPECT_EQ(Shown("combat_hud"), nullptr);
}

TEST_F(Combat, ShootingABarrelSetsItAlightThenItExplodesAndHurtsWhatIsNear) {
    GetOut();
    // A barrel 8 m ahead of the body, at eye level of the gun, and a bot beside it.
    const fc::Transform& b = body->transform();
    const Vector3 at = b.position() + b.forward() * 8.0f;
    fc::GameObject* barrel = fc::Resources::Load(Assets::Barrel).Instantiate(at - Vector3{0, 0.3f, 0}, b.rotation());
    barrel->transform().setLocalScale({2.5f, 2.0f, 2.5f});  // big enough that the spread cannot miss
    fc::GameObject* cop = fc::GameObject::Create("cop");
    cop->setTag(Tags::bot);
    cop->transform().setPosition(at + b.right() * 2.0f);
    auto* copHealth = cop->AddComponent<Player>();
    copHealth->isBot = true;
    Step(2);
    Weapon* pistol = Holder().Current();
    ASSERT_NE(pistol, nullptr);
    pistol->bulletsMag = 3;
    pistol->bulletsInMag = 12;
    auto* fuse = barrel->GetComponent<Wbarrel>();
    fc::Ref<fc::GameObject> alive = barrel;
    fc::Input::SetButton("Fire1", true, "test");
    for (int frame = 0; frame < 600 && alive && !fuse->exploded(); ++frame) Step();
    fc::Input::SetButton("Fire1", false, "test");
    Step(2);
    EXPECT_FALSE(alive);
    EXPECT_LT(copHealth->health, Player::kBotHealth);
    EXPECT_LT(pistol->bulletsInMag, 12);
}

TEST_F(Combat, TheShopSellsMagazinesForCombatMoneyAndTheHudShowsThem) {
    GetOut();
    Step(20);
    PlayerController& pc = Character();
    ASSERT_EQ(pc.money, 500);
    fc::UiDriver::Click(*Shown(Names::CombatShopButton));
    Step(2);
    ASSERT_NE(Shown(Names::ShopPanel), nullptr);
    EXPECT_EQ(fc::Time::timeScale(), 0.0f);
    fc::GameObject* buy = Shown("buy2");  // the rifle
    ASSERT_NE(buy, nullptr);
    fc::UiDriver::Click(*buy);
    Step(2);
    fc::UiDriver::Click(*buy);
    Step(2);
    EXPECT_EQ(pc.money, 500 - 2 * 150);
    EXPECT_EQ(Holder().weapons[2]->bulletsMag, 2);
    EXPECT_EQ(fc::GameObject::Find("shop_money")->GetComponent<fc::Text>()->text, "$ 200");
    fc::UiDriver::Click(*Shown(Names::CloseShopButton));
    Step(30);
    EXPECT_EQ(Shown(Names::ShopPanel), nullptr);
    EXPECT_EQ(fc::Time::timeScale(), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::Weapon(3, 0)), 2);
    EXPECT_EQ(pc.wtxt[2]->text, "20/40");
    fc::Input::SetButton("Weapon3", true, "test");
    Step(21);
    fc::Input::SetButton("Weapon3", false, "test");
    EXPECT_EQ(Holder().currentWeaponId, 2);
    EXPECT_EQ(pc.weapontxt->text, "20/40");
    EXPECT_EQ(pc.score1->text, "$ 200");
}

TEST_F(Combat, DyingCostsMoneyAndPlaysTheSceneAgainFromTheStore) {
    // As the main menu leaves it: location 1 chosen, its combat money stored.
    PlayerPrefs::SetInt(Keys::Score, 0);
    PlayerPrefs::SetInt(Keys::Location, 1);
    PlayerPrefs::SetInt(Keys::ScoreIn(1), 1000);
    PlayerPrefs::SetInt(Keys::tutor, 5);  // tutorials still to come: no shop at these starts
    Load();
    EXPECT_EQ(Character().money, 1000);
    GetOut();
    body->GetComponent<Player>()->health = 0;
    Step();  // the death, the loss and the restart all come in this frame
    EXPECT_TRUE(log().Contains("YOU DIE!"));
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::ScoreIn(1)), 700);
    control = fc::FindObjectOfType<Control>();
    gc = fc::FindObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);
    Step(20);
    EXPECT_EQ(Character().money, 700);
    EXPECT_EQ(Character().score1->text, "$ 700");
    EXPECT_EQ(fc::Time::timeScale(), 1.0f);
    EXPECT_TRUE(control->caronot);  // back at the wheel
}

TEST_F(Combat, FreshStoreShowsTheCombatTutorialTwiceThenTheShopWhichClosesIntoPlay) {
    ASSERT_NE(gc->tutor, nullptr);
    EXPECT_TRUE(gc->tutor->activeSelf());  // on the on-foot HUD: seen on stepping out
    GetOut();
    // NEXT through the pages opens the shop; closing it plays on.
    for (int page = 0; page < 4; ++page) {
        fc::GameObject* next = Shown(Names::TutorNextButton);
        ASSERT_NE(next, nullptr) << "page " << page;
        fc::UiDriver::Click(*next);
        Step(2);
    }
    ASSERT_NE(Shown(Names::ShopPanel), nullptr);
    fc::UiDriver::Click(*Shown(Names::CloseShopButton));
    Step(2);
    EXPECT_EQ(fc::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Character().isActive);

    world().LoadSceneNow("GameMenu");
    Step(2);
    world().LoadSceneNow("GameMenu");
    Step(2);
    gc = fc::FindObjectOfType<GameController>();
    // The third start: paused in the shop, at the wheel; closing it drives on.
    ASSERT_NE(Shown(Names::ShopPanel), nullptr);
    EXPECT_EQ(fc::Time::timeScale(), 0.0f);
    fc::UiDriver::Click(*Shown(Names::CloseShopButton));
    Step(2);
    EXPECT_EQ(fc::Time::timeScale(), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::tutor), -1);
}

}  // namespace
}  // namespace firecity
