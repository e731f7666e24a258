/*
 * Presses virtual buttons and turns the wheel to check how player input reaches the weapon holder.
 * SetUp prepares the weapon specs, builds the combat scene, attaches WeaponInput and connects it
 * to holder and character before Begin starts play. Input is set first and a frame stepped after
 * it, and the effect is then read from the holder or the weapons.
 */
#include "game/combat/weapon_input.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "tests/game/combat/combat_scene.h"

namespace firecity::test {
namespace {

class WeaponInputTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        fc::PlayerPrefs::SetInt("tutor", 1);
        // The spec has to change before BuildScene for the weapon in slot 6 to be built as a
        // launcher.
        specs[6].type = 2;
        BuildScene();
        input = body->AddComponent<WeaponInput>();
        input->holder = holder;
        input->character = pc;
        Begin();
    }
    // The release gets a frame of its own, so that two taps of the same button count as two
    // presses.
    void Tap(const std::string& button) {
        fc::Input::SetButton(button, true, "test");
        Step();
        fc::Input::SetButton(button, false, "test");
        Step();
    }
    WeaponInput* input = nullptr;
};

TEST_F(WeaponInputTest, NumberKeysAndTheWheelPickWeaponsAndFireHoldsTheTrigger) {
    Tap("Weapon3");
    EXPECT_EQ(holder->currentWeaponId, 2);
    EXPECT_TRUE(weapons[2]->isActive);
    EXPECT_FALSE(weapons[0]->isActive);
    // Wheel down moves to the next slot and up to the previous one: from 2 to 3, then two turns up
    // lead back to 1.
    fc::Input::SetMouseScroll({0, -1});
    Step();
    EXPECT_EQ(holder->currentWeaponId, 3);
    fc::Input::SetMouseScroll({0, 1});
    Step();
    fc::Input::SetMouseScroll({0, 1});
    Step();
    EXPECT_EQ(holder->currentWeaponId, 1);
    Tap("Weapon1");
    // Six taps go from slot 0 to slot 6, the last; the seventh wraps round to 0.
    for (int i = 0; i < 6; ++i) Tap("NextWeapon");
    EXPECT_EQ(holder->currentWeaponId, 6);
    Tap("NextWeapon");
    EXPECT_EQ(holder->currentWeaponId, 0);

    fc::Input::SetButton("Fire1", true, "test");
    Step();
    EXPECT_TRUE(holder->isFire);
    fc::Time::setTimeScale(0);
    Step();
    EXPECT_FALSE(holder->isFire);  // no shooting under a panel
    // The time scale is global, so it is put back before the test ends.
    fc::Time::setTimeScale(1);
}

TEST_F(WeaponInputTest, ReloadOnlyWhenTheMagazineIsNotFullAndASpareIsLeft) {
    Weapon* pistol = weapons[0];
    pistol->bulletsInMag = 12;
    pistol->bulletsMag = 2;
    // The magazine of 12 is full here, so the two spares are no reason to reload; next the
    // magazine is short but no spare is left.
    EXPECT_FALSE(input->Reload());
    pistol->bulletsInMag = 5;
    pistol->bulletsMag = 0;
    EXPECT_FALSE(input->Reload());
    pistol->bulletsMag = 2;
    Tap("Reload");
    EXPECT_TRUE(pistol->recharging);
    StepSeconds(0.7f);
    EXPECT_EQ(pistol->bulletsInMag, 12);
    EXPECT_EQ(pistol->bulletsMag, 1);
}

TEST_F(WeaponInputTest, GrenadeFiresTheLauncherWithoutTakingItInHand) {
    weapons[6]->bulletPrefab = fc::Prefab("Grenade", [](fc::GameObject& root) {
        root.AddComponent<fc::SphereCollider>()->setRadius(0.1f);
        root.AddComponent<fc::Rigidbody>()->useGravity = false;
    });
    weapons[6]->bulletsInMag = 2;
    Tap("Grenade");
    EXPECT_NE(fc::GameObject::FindWithTag("PlayerBullet"), nullptr);
    EXPECT_EQ(holder->currentWeaponId, 0);
    EXPECT_FALSE(weapons[6]->isActive);
    EXPECT_FALSE(weapons[6]->weaponObject->activeSelf());
}

}  // namespace
}  // namespace firecity::test
