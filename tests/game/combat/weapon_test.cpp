/*
 * Checks what a shot, a reload, a grenade and a bursting barrel do to health, ammunition and
 * aggression in a small combat scene. Tests adjust the specs first, then call Build, add their
 * targets and call Begin, after which stepped frames let the sensor, delays and effects run. Shots
 * go either straight through FireType, which skips the trigger and ammunition handling, or through
 * Fire and the holder where that handling is the subject. Health is often raised to a large value
 * before a shot, so that the loss can be read off without the target dying.
 */
#include "game/combat/weapon.h"

#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/layers.h"
#include "game/combat/w_granade.h"
#include "tests/game/combat/combat_scene.h"

namespace firecity::test {
namespace {

class WeaponTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        fc::PlayerPrefs::SetInt("tutor", 1);  // no shop at start
    }
    void Build() {
        BuildScene();
        // The controller is centred one unit up, the height at which the bot's gun is placed and
        // aimed, so a level shot meets the player.
        body->AddComponent<fc::CharacterController>()->center = {0, 1, 0};
    }
    // A bot weapon standing at `at`, looking at `toward`.
    Weapon* BotGun(fc::Vector3 at, fc::Vector3 toward, int energy = 100) {
        fc::GameObject* go = Obj("bot_gun");
        go->transform().setPosition(at);
        go->transform().LookAt(toward);
        auto* w = go->AddComponent<Weapon>();
        w->isBot = true;
        w->weaponType = 1;
        w->energy = energy;
        return w;
    }
};

TEST_F(WeaponTest, PlayersRayShotHurtsBotsBarrelsAndCarsByItsEnergy) {
    Build();
    fc::GameObject* cop = MakeTarget("bot", {0, 1.5f, 12}, true);
    Begin();
    Step(5);  // the aim sensor sees the bot
    ASSERT_EQ(sensor->enemy.size(), 1u);
    Player* copHealth = cop->GetComponent<Player>();
    // Damage varies from shot to shot between 100 and 124. Twenty shots sample that range, and the
    // health is reset each time so that every loss is measured alone.
    for (int shot = 0; shot < 20; ++shot) {
        copHealth->health = 10000;
        const int aggression = control->aggression;
        weapons[0]->FireType();
        EXPECT_GE(10000 - copHealth->health, 100);
        EXPECT_LE(10000 - copHealth->health, 124);
        // Hitting a bot raises the aggression by exactly one per shot; the barrel further down
        // must leave it unchanged.
        EXPECT_EQ(control->aggression, aggression + 1);
    }
    EXPECT_EQ(weapons[0]->target.get(), &cop->transform());

    // Without anything in the sensor the shot goes straight ahead: a barrel there.
    fc::Destroy(*cop);
    // The frame lets the destroyed bot leave the sensor, otherwise the next shot could still be
    // aimed at it.
    Step();
    fc::GameObject* barrel = MakeTarget("barrel", {0, 1.5f, 8});
    Step();
    Player* barrelHealth = barrel->GetComponent<Player>();
    barrelHealth->health = 10000;
    const int aggression = control->aggression;
    weapons[0]->FireType();
    EXPECT_GE(10000 - barrelHealth->health, 100);
    EXPECT_LE(10000 - barrelHealth->health, 124);
    EXPECT_EQ(control->aggression, aggression);
    // With nothing in the sensor the shot must also clear the target kept from the bot.
    EXPECT_EQ(weapons[0]->target.get(), nullptr);

    fc::Destroy(*barrel);
    fc::GameObject* taxi = Obj("taxi");
    taxi->setTag("tagcar");
    taxi->transform().setPosition({0, 1.5f, 8});
    taxi->AddComponent<fc::BoxCollider>()->setSize({2, 2, 4});
    auto* car = taxi->AddComponent<DummyCar>();
    Step();
    weapons[0]->FireType();
    // The bounds of 26 and 50 are 24 apart, the same spread as the damage of 100 to 124 above.
    EXPECT_LE(car->health, 50);
    EXPECT_GE(car->health, 26);
    EXPECT_EQ(car->gunHits, 1);
}

TEST_F(WeaponTest, ShotAtATrafficCarsSolidBodyHurtsTheCar) {
    // Built as the town's traffic cars are: the tagged root's trigger sits on the layer rays look
    // past, and the part a shot meets is an untagged solid child.
    Build();
    fc::GameObject* taxi = Obj("taxi");
    taxi->setTag("tagcar");
    taxi->setLayer(fc::Layers::IgnoreRaycast);
    taxi->transform().setPosition({0, 1.5f, 8});
    auto* area = taxi->AddComponent<fc::BoxCollider>();
    area->isTrigger = true;
    area->setSize({2.3f, 2, 4.3f});
    fc::GameObject* solid = Obj("car_body");
    solid->transform().SetParent(&taxi->transform(), false);
    // The trigger's near face lies at z = 5.85 and the solid child's at z = 6, so the ray crosses
    // the tagged area first, must ignore it, and then has to find the car from the untagged child.
    solid->AddComponent<fc::BoxCollider>()->setSize({2, 2, 4});
    auto* car = taxi->AddComponent<DummyCar>();
    Begin();
    Step();
    const int aggression = control->aggression;
    weapons[0]->FireType();
    EXPECT_LE(car->health, 50);
    EXPECT_GE(car->health, 26);
    EXPECT_EQ(car->gunHits, 1);
    EXPECT_EQ(control->aggression, aggression + 1);
}

// A cop's body is a trigger, as in the town; between the gun and it stands a zone that shows
// nothing (a water pickup's reach, a fire site's), something solid, or nothing at all.
TEST_F(WeaponTest, ShotsPassZonesThatShowNothingAndStopAtSolidThings) {
    // A null tag means that no object is placed in between, which gives the baseline for the other
    // cases.
    struct Case {
        const char* between;
        bool trigger;
        const char* tag;
        bool hurts;
    };
    const Case cases[] = {
        {"nothing", false, nullptr, true},
        {"water pickup", true, "FIRE", true},
        {"fire site", true, "Untagged", true},
        {"wall", false, "Untagged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        // A fresh world for each case keeps the previous cop and obstacle out of the line of fire.
        RestartWorld();
        Build();
        fc::GameObject* cop = MakeTarget("bot", {0, 1.5f, 12}, true);
        cop->GetComponent<fc::BoxCollider>()->isTrigger = true;
        if (c.tag != nullptr) {
            fc::GameObject* thing = Obj(c.between);
            thing->setTag(c.tag);
            // Halfway to the cop and at its height: a zone of radius 2 spans z from 4 to 8, so the
            // ray has to pass through it.
            thing->transform().setPosition({0, 1.5f, 6});
            if (c.trigger) {
                auto* zone = thing->AddComponent<fc::SphereCollider>();
                zone->isTrigger = true;
                zone->setRadius(2.0f);
            } else {
                thing->AddComponent<fc::BoxCollider>()->setSize({4, 4, 0.5f});
            }
        }
        Begin();
        Step();
        Player* health = cop->GetComponent<Player>();
        health->health = 10000;
        weapons[0]->sanar.reset();  // straight ahead, along the line being judged
        weapons[0]->FireType();
        // Only whether the shot hurt is compared, because the amount varies.
        EXPECT_EQ(health->health < 10000, c.hurts);
    }
}

TEST_F(WeaponTest, BotsShotHurtsThePlayerOnFootOnlyAndFlashesTheScreenAlways) {
    Build();
    Begin(false);  // at the wheel
    Weapon* gun = BotGun({0, 1, 10}, {0, 1, 0});
    Step();
    health->health = 10000;
    gun->FireType();
    EXPECT_EQ(health->health, 10000);
    // The flash answers to the hit and not to lost health, so it shows even while the player at
    // the wheel takes no damage.
    EXPECT_TRUE(flash->on);

    // Hiding this button is how the scene says that the player is on foot; the grenade test shows
    // it again to put him back at the wheel.
    control->by_auto_btn->SetActive(false);
    for (int shot = 0; shot < 20; ++shot) {
        health->health = 10000;
        gun->FireType();
        // A bot's damage is spread far wider than the player's, from 50 to 224, hence a range
        // check over twenty shots.
        EXPECT_GE(10000 - health->health, 50);
        EXPECT_LE(10000 - health->health, 224);
    }
}

TEST_F(WeaponTest, FlareGunMarksWallHitsForTenFramesButNotHitsOnBots) {
    Build();
    fc::GameObject* wall = Obj("wall");
    wall->transform().setPosition({0, 1.5f, 20});
    wall->AddComponent<fc::BoxCollider>()->setSize({10, 10, 1});
    Begin();
    Weapon* flareGun = weapons[4];
    ASSERT_TRUE(flareGun->isFlare);
    EXPECT_FALSE(flare->activeSelf());
    flareGun->FireType();
    EXPECT_TRUE(flare->activeSelf());
    // The wall is one unit thick and centred at z = 20, so its near face, where the flare belongs,
    // is at 19.5.
    EXPECT_NEAR(flare->transform().position().z, 19.5f, 0.3f);
    // The mark must last through ten frames and be gone after twelve; the exact frame in between
    // is left open.
    Step(10);
    EXPECT_TRUE(flare->activeSelf());
    Step(2);
    EXPECT_FALSE(flare->activeSelf());

    MakeTarget("bot", {0, 1.5f, 10}, true)->GetComponent<Player>()->health = 10000;
    Step();
    flareGun->FireType();
    // The bot at z = 10 stands in front of the wall, so the same shot now ends on it and leaves no
    // mark.
    EXPECT_FALSE(flare->activeSelf());
}

TEST_F(WeaponTest, LastShotWithoutSpareReloadsIntoABlockUntilTheShopRefillsIt) {
    // The magazine size is set in the spec before Build, and the shop later refills the pistol to
    // this same 5.
    specs[0].mag = 5;
    specs[0].rechargeDelay = 1.0f;
    Build();
    Begin();
    Weapon* pistol = weapons[0];
    pistol->bulletsMag = 0;
    pistol->bulletsInMag = 1;
    // The resting height is noted before the shot, because reloading lowers the gun and has to
    // bring it back here.
    const fc::Vector3 rest = pistol->transform().localPosition();
    pistol->Fire();
    EXPECT_FALSE(pistol->canFire);
    EXPECT_EQ(pistol->bulletsInMag, 1);  // taken off only after the shot delay
    StepSeconds(0.12f);
    EXPECT_EQ(pistol->bulletsInMag, 0);
    EXPECT_TRUE(pistol->recharging);
    EXPECT_LT(pistol->transform().localPosition().y, rest.y);  // lowering
    StepSeconds(0.6f);
    // The gun is back at its resting height, but without a spare magazine it stays in the
    // recharging state and cannot fire.
    EXPECT_FLOAT_EQ(pistol->transform().localPosition().y, rest.y);
    EXPECT_TRUE(pistol->recharging);
    EXPECT_FALSE(pistol->canFire);
    EXPECT_TRUE(log().Contains("recharging..."));

    gc->StartShop();
    pc->money = 1000;
    shop->Open();
    shop->Buy(0);
    gc->CloseShop();
    gc->SetPause(true);
    EXPECT_TRUE(pistol->canFire);
    EXPECT_EQ(pistol->bulletsInMag, 5);
    // canFire dropping to false again shows that the refilled pistol accepted the shot.
    pistol->Fire();
    EXPECT_FALSE(pistol->canFire);
}

TEST_F(WeaponTest, HeldFireEmptiesTheMagazineThenReloadsFromASpare) {
    specs[0].mag = 3;
    Build();
    Begin();
    Weapon* pistol = weapons[0];
    pistol->bulletsMag = 1;
    pistol->bulletsInMag = 3;
    holder->SetFire(true);
    StepSeconds(0.4f);
    EXPECT_EQ(pistol->bulletsInMag, 0);
    // The trigger is released before the reload ends, or the new bullets would be fired off and
    // the count of 3 would not hold.
    holder->SetFire(false);
    StepSeconds(0.6f);
    EXPECT_EQ(pistol->bulletsInMag, 3);
    // The single spare magazine has been used up by the refill.
    EXPECT_EQ(pistol->bulletsMag, 0);
    EXPECT_TRUE(pistol->canFire);
    EXPECT_FALSE(pistol->recharging);
}

TEST_F(WeaponTest, AutoAimTakesTheNearestLiveEntryWithinAHundredUnits) {
    Build();
    Begin();
    fc::GameObject* ref = Obj("ref");
    // Entries are placed along the x axis, so x can be read directly as their distance.
    auto at = [&](float x) {
        fc::GameObject* go = Obj("e");
        go->transform().setPosition({x, 0, 0});
        return go;
    };
    fc::GameObject* far = at(150);
    fc::GameObject* mid = at(30);
    fc::GameObject* near = at(10);
    // The nearest entry is deliberately not the first, so returning the head of the list would
    // fail. Ten calls must agree on the answer.
    std::vector<fc::Ref<fc::GameObject>> list{mid, near, far};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Weapon::closedobj(list, ref), near);
    std::vector<fc::Ref<fc::GameObject>> lone{far};
    // An entry 150 away lies beyond the hundred units but is still returned when it is the only
    // one, so the limit is no hard cut-off.
    EXPECT_EQ(Weapon::closedobj(lone, ref), far);
    fc::Destroy(*near);
    fc::Destroy(*mid);
    Step();
    // The list still holds references to the two destroyed objects; they must be skipped, which
    // leaves the far one as the last live entry.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Weapon::closedobj(list, ref), far);
    fc::Destroy(*far);
    Step();
    // A list with only dead entries gives null just as an empty one does, so callers must expect
    // null.
    EXPECT_EQ(Weapon::closedobj(list, ref), nullptr);
    EXPECT_EQ(Weapon::closedobj({}, ref), nullptr);
}

TEST_F(WeaponTest, AimSensorKeepsOtherEntriesWhenOneLeaves) {
    Build();
    Begin();
    auto enemy = [&](const std::string& name) {
        // Placed 200 units away, the bots are out of the sensor's own way and only the direct
        // calls below change its list.
        fc::GameObject* go = MakeTarget("bot", {200, 0, 0});
        go->setName(name);
        return go->GetComponent<fc::BoxCollider>();
    };
    fc::BoxCollider* a = enemy("A");
    fc::BoxCollider* b = enemy("B");
    fc::BoxCollider* c = enemy("C");
    // A is entered twice but the list holds three entries, so a repeated entry is not stored
    // again.
    for (fc::BoxCollider* e : {a, b, c, a}) sensor->OnTriggerEnter(*e);
    ASSERT_EQ(sensor->enemy.size(), 3u);
    sensor->OnTriggerExit(*b);
    ASSERT_EQ(sensor->enemy.size(), 2u);
    // Removing B closes the gap and keeps the order of the others.
    EXPECT_EQ(sensor->enemy[0]->name(), "A");
    EXPECT_EQ(sensor->enemy[1]->name(), "C");
    fc::GameObject* wall = Obj("wall");
    sensor->OnTriggerEnter(*wall->AddComponent<fc::BoxCollider>());
    EXPECT_EQ(sensor->enemy.size(), 2u);
}

TEST_F(WeaponTest, GrenadeDamageByDistanceAndThrower) {
    Build();
    Begin();
    fc::GameObject* cop = MakeTarget("bot", {4, 0, 50}, true);
    fc::GameObject* farCop = MakeTarget("bot", {11, 0, 50}, true);
    Step();
    cop->GetComponent<Player>()->health = 1000;
    farCop->GetComponent<Player>()->health = 1000;
    auto grenade = [&](bool byPlayer, fc::Vector3 at) {
        fc::GameObject* go = Obj("grenade");
        go->transform().setPosition(at);
        auto* g = go->AddComponent<WGranade>();
        g->radius = 10;
        g->energy = 20;
        // The long delay keeps the fuse from running out during the test, so the blast happens
        // only when called by hand.
        g->delay = 100;
        g->byPlayer = byPlayer;
        return g;
    };
    WGranade* mine = grenade(true, {0, 0, 50});
    Step();
    mine->Explossion();
    mine->Explossion();  // once only
    // Damage falls off linearly with distance: (10 - 4) * 20 = 120, so 1000 becomes 880. The cop
    // 11 units away is outside the radius of 10 and loses nothing.
    EXPECT_EQ(cop->GetComponent<Player>()->health, 880);
    EXPECT_EQ(farCop->GetComponent<Player>()->health, 1000);

    health->health = 2000;
    WGranade* theirs = grenade(false, {4, 0, 0});
    Step();
    theirs->Explossion();
    // The player loses 30 to a bot's grenade, a quarter of the 120 that the cop lost to the
    // player's.
    EXPECT_EQ(health->health, 1970);
    EXPECT_EQ(cop->GetComponent<Player>()->health, 880);  // a bot's grenade spares bots

    control->by_auto_btn->SetActive(true);
    WGranade* atWheel = grenade(false, {4, 0, 0});
    Step();
    atWheel->Explossion();
    // At the wheel the player is spared by a grenade, unlike by the barrel in the last test.
    EXPECT_EQ(health->health, 1970);
}

TEST_F(WeaponTest, GrenadeLauncherThrowsAPlayersGrenadeAhead) {
    specs[6].type = 2;
    Build();
    weapons[6]->bulletPrefab = fc::Prefab("Grenade", [](fc::GameObject& root) {
        root.AddComponent<fc::SphereCollider>()->setRadius(0.1f);
        root.AddComponent<fc::Rigidbody>()->useGravity = false;
        root.AddComponent<WGranade>()->delay = 100;
    });
    weapons[6]->weaponGranade_force = 500;
    Begin();
    weapons[6]->FireType();
    fc::GameObject* thrown = fc::GameObject::FindWithTag("PlayerBullet");
    ASSERT_NE(thrown, nullptr);
    // The position is read before any frame is stepped, so it is the spawn point, one unit ahead,
    // and not yet affected by the throw.
    EXPECT_NEAR(thrown->transform().position().z, 1.0f, 1e-4f);
    EXPECT_TRUE(thrown->GetComponent<WGranade>()->byPlayer);
    Step(3, 0.02f);
    EXPECT_GT(thrown->transform().position().z, 1.0f);
}

TEST_F(WeaponTest, BarrelCatchesFireThenExplodesOnceHurtingThePlayerEvenAtTheWheel) {
    Build();
    fc::GameObject* barrel = MakeBarrel({2, 0, 0}, 5, 40);
    fc::GameObject* cop = MakeTarget("bot", {2, 0, 4}, true);
    Begin(false);
    auto* b = barrel->GetComponent<Wbarrel>();
    Player* hp = barrel->GetComponent<Player>();
    EXPECT_EQ(b->starthealth, 100.0f);
    cop->GetComponent<Player>()->health = 1000;
    // The barrel starts with 100, and the fire begins somewhere between 67 and 66, which fits two
    // thirds of the starting health. A frame must pass after each change before the fire reacts.
    hp->health = 67;
    Step(2, 0.02f);
    EXPECT_FALSE(b->fxfire->activeSelf());
    hp->health = 66;
    Step(2, 0.02f);
    EXPECT_TRUE(b->fxfire->activeSelf());
    EXPECT_FALSE(b->exploded());
    hp->health = 0;
    // The reference can tell that its object is gone, where the plain pointer b would be left
    // dangling after the blast.
    fc::Ref<Wbarrel> live = b;
    Step(2, 0.02f);
    // An exploded barrel may already be gone; the blast's damage below shows it went off.
    EXPECT_TRUE(live.get() == nullptr || live->exploded());
    // Same falloff as for grenades, with radius 5 and energy 40: the player at distance 2 loses (5
    // - 2) * 40 = 120, and the cop at distance 4 loses (5 - 4) * 40 = 40.
    EXPECT_EQ(health->health, 2000 - 120);
    EXPECT_EQ(cop->GetComponent<Player>()->health, 1000 - 40);
    EXPECT_EQ(fc::GameObject::FindWithTag("barrel"), nullptr);
}

}  // namespace
}  // namespace firecity::test
