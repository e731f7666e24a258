/*
 * Keeps a working copy of the player's money and spare magazines, and carries changes to the
 * buttons, the player's controller and the weapons. Open fills the copy from the live objects,
 * while GetShopPrefs reloads the counts alone from the preferences. Buy changes the copy first and
 * then pushes it out. One slot index ties everything together: it picks the same weapon in the
 * names, prices, labels, counts and weapon controller.
 */
#include "game/combat/shop.h"

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/combat/player_controller.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"
#include "game/flow/object_names.h"
#include "game/flow/prefs_keys.h"

namespace firecity {

using fc::PlayerPrefs;

namespace {

const fc::Color kCannotAfford{0.75f, 0.25f, 0.25f, 1.0f};

// Gives null for an index outside the list, so a scene may wire up fewer labels than there are
// slots.
template <class T>
T* Slot(const std::vector<fc::Ref<T>>& list, int id) {
    if (id < 0 || id >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(id)].get();
}

}  // namespace

PlayerController* Shop::Character() const {
    if (character) return character.get();
    fc::GameObject* body = fc::GameObject::Find(Names::FPSController);
    return body != nullptr ? body->GetComponent<PlayerController>() : nullptr;
}

WeaponController* Shop::Holder() const {
    if (holder) return holder.get();
    fc::GameObject* body = fc::GameObject::Find(Names::FPSController);
    return body != nullptr ? body->GetComponent<WeaponController>() : nullptr;
}

// A slot without an entry in price costs 0.
int Shop::PriceOf(int id) const {
    return id >= 0 && id < static_cast<int>(price.size()) ? price[static_cast<size_t>(id)] : 0;
}

void Shop::Open() {
    if (PlayerController* pc = Character()) {
        money = pc->money;
        // The counts beside the buttons, as they stand now (the body may be hidden at the wheel).
        pc->UpdateWGUI();
    }
    if (const WeaponController* wc = Holder()) {
        // A slot without a weapon keeps the count it already had.
        for (int i = 0; i < kSlots; ++i)
            if (const Weapon* w = wc->At(i)) mags[static_cast<size_t>(i)] = w->bulletsMag;
        stockTaken_ = true;
    }
    // Has to follow the reads above, because UpdateBtn shows money and mags as they stand.
    for (int i = 0; i < kSlots; ++i) UpdateBtn(i);
}

void Shop::UpdateBtn(int id) {
    if (id < 0 || id >= kSlots) return;
    const std::string name = id < static_cast<int>(weaponName.size()) ? weaponName[static_cast<size_t>(id)] : "";
    fc::Text* first = Slot(btnTxt, id);
    fc::Text* second = Slot(btnTxt1, id);
    if (first != nullptr) first->text = name;
    if (second != nullptr) second->text = name;
    if (fc::Text* count = Slot(btnTxt2, id)) count->text = std::to_string(mags[static_cast<size_t>(id)]);
    fc::Debug::Log(std::to_string(money));
    if (moneyText) moneyText->text = "$ " + std::to_string(money);
    // Money equal to the price still counts as enough, in step with the test in Buy.
    const fc::Color tint = money < PriceOf(id) ? kCannotAfford : fc::Color::white();
    if (first != nullptr) first->color = tint;
    if (second != nullptr) second->color = tint;
}

void Shop::Buy(int id) {
    if (id < 0 || id >= kSlots || money < PriceOf(id)) return;
    WeaponController* wc = Holder();
    Weapon* w = wc != nullptr ? wc->At(id) : nullptr;
    // This fill comes on top of the magazine bought: with 3 of 30 rounds loaded and 2 spare
    // magazines, a purchase leaves 30 loaded and 3 spare.
    if (w != nullptr && w->bulletsInMag < w->bulletsMagSize) w->bulletsInMag = w->bulletsMagSize;
    mags[static_cast<size_t>(id)] += 1;
    money -= PriceOf(id);
    if (PlayerController* pc = Character()) {
        pc->money = money;
        pc->UpdateWGUI();
    }
    UpdateBtn(id);
    if (w != nullptr) {
        // The working count replaces the weapon's own instead of adding to it, so mags must
        // already match the player's stock when Buy is called.
        w->bulletsMag = mags[static_cast<size_t>(id)];
        // A weapon that ran dry with no spare magazine is left with canFire false by
        // WeaponRecharge; the purchase unlocks it.
        w->canFire = true;
    }
}

void Shop::GetShopPrefs() {
    const int location = PlayerPrefs::GetInt(Keys::Location, 0);
    // Keys number the weapons from 1, so slot 0 is stored as weapon 1 and slot 6 as weapon 7.
    for (int i = 0; i < kSlots; ++i)
        mags[static_cast<size_t>(i)] = PlayerPrefs::GetInt(Keys::Weapon(i + 1, location), 0);
    stockTaken_ = true;
}

void Shop::SaveShopPrefs() {
    const int location = PlayerPrefs::GetInt(Keys::Location, 0);
    // Closing a shop that never saw the player's stock must not write zeros over the stored one.
    if (stockTaken_) {
        for (int i = 0; i < kSlots; ++i)
            PlayerPrefs::SetInt(Keys::Weapon(i + 1, location), mags[static_cast<size_t>(i)]);
    }
    if (WeaponController* wc = Holder()) {
        for (int i = 0; i < kSlots; ++i)
            if (Weapon* w = wc->At(i); w != nullptr && w->bulletsInMag == 0) w->WeaponRechargeNow();
    }
    // Comes after the reloads above, which may have changed the counts on display.
    if (PlayerController* pc = Character()) {
        pc->StartCoroutine(pc->UpdateWGUIALL());
        pc->UpdateScore();
    }
}

}  // namespace firecity
