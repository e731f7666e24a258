/*
 * Covers buying in the Shop and storing its stock. Open comes first and colours the labels by what
 * the money can buy; Buy then changes the money, the shop's count and the weapon together;
 * SaveShopPrefs writes the counts for the location and reloads empty weapons.
 */
#include "game/combat/shop.h"

#include <gtest/gtest.h>

#include "engine/prefs/player_prefs.h"
#include "tests/game/combat/combat_scene.h"

namespace firecity::test {
namespace {

using fc::PlayerPrefs;

class ShopTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        PlayerPrefs::SetInt("tutor", 1);
        BuildScene();
        Begin();
    }
    // Red marks a weapon the player cannot pay for. A low green part is enough to tell, without
    // tying the test to one exact colour.
    bool Red(int slot) const { return shop->btnTxt[static_cast<size_t>(slot)]->color.g < 0.5f; }
};

TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesNothingAndOneLessBuysNothing) {
    pc->money = 100;  // the pistol's price
    shop->Open();
    EXPECT_FALSE(Red(0));
    EXPECT_TRUE(Red(5));
    EXPECT_EQ(shop->btnTxt[0]->text, "PISTOL");
    EXPECT_EQ(shop->btnTxt1[0]->text, "PISTOL");
    // The first weapon starts with one spare magazine, so this makes two. The money drops to 0,
    // and the label must turn red without opening the shop again.
    shop->Buy(0);
    EXPECT_EQ(pc->money, 0);
    EXPECT_EQ(shop->mags[0], 2);
    EXPECT_EQ(weapons[0]->bulletsMag, 2);
    EXPECT_EQ(shop->btnTxt2[0]->text, "2");
    EXPECT_TRUE(Red(0));

    pc->money = 99;
    shop->Open();
    shop->Buy(0);
    EXPECT_EQ(pc->money, 99);
    EXPECT_EQ(shop->mags[0], 2);
    EXPECT_TRUE(Red(0));
}

TEST_F(ShopTest, BuyingTopsUpAHalfMagazine) {
    weapons[2]->bulletsInMag = 6;
    weapons[2]->bulletsMag = 0;
    pc->money = 1000;
    shop->Open();
    // One purchase does two things: it fills the 6 rounds up to 12 and adds a spare magazine, for
    // 1000 - 800 = 200.
    shop->Buy(2);
    EXPECT_EQ(weapons[2]->bulletsInMag, 12);
    EXPECT_EQ(weapons[2]->bulletsMag, 1);
    EXPECT_EQ(pc->money, 800);
}

TEST_F(ShopTest, ClosingStoresTheStockForTheLocationAndReloadsEmptyWeapons) {
    PlayerPrefs::SetInt("Location", 2);
    weapons[3]->bulletsInMag = 0;
    weapons[3]->bulletsMag = 2;
    weapons[5]->bulletsInMag = 0;
    weapons[5]->bulletsMag = 0;
    shop->Open();
    shop->SaveShopPrefs();
    // Location 2 gives the keys "w12" to "w72". The default of -1 tells a key that was not written
    // from a stored 0.
    for (int j = 1; j <= 7; ++j)
        EXPECT_EQ(PlayerPrefs::GetInt("w" + std::to_string(j) + "2", -1), shop->mags[static_cast<size_t>(j - 1)]);
    // The reload uses up one of the two spare magazines.
    EXPECT_EQ(weapons[3]->bulletsInMag, 12);
    EXPECT_EQ(weapons[3]->bulletsMag, 1);
    EXPECT_EQ(weapons[5]->bulletsInMag, 0);  // nothing to load it from
    EXPECT_TRUE(log().Contains("Recharged!!!"));
}

TEST_F(ShopTest, ClosingAShopThatNeverSawTheStockKeepsTheStoredOne) {
    PlayerPrefs::SetInt("w10", 9);
    auto* lone = Make("other")->AddComponent<Shop>();
    // This shop was never opened, so its counts mean nothing, and writing them would wipe out the
    // stored 9.
    lone->SaveShopPrefs();
    EXPECT_EQ(PlayerPrefs::GetInt("w10"), 9);
}

}  // namespace
}  // namespace firecity::test
