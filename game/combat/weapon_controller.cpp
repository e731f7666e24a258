/*
 * Holds a row of weapon slots and passes each trigger pull to the selected one. Index lookups go
 * through At, which gives null for a bad index or an empty slot, so callers test the pointer. A
 * bot's holder skips the stored magazines, the flare setup and the arm rotation.
 */
#include "game/combat/weapon_controller.h"

#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "game/combat/weapon.h"
#include "game/flow/object_names.h"
#include "game/flow/prefs_keys.h"

namespace firecity {

Weapon* WeaponController::At(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<size_t>(slot)].get();
}

Weapon* WeaponController::Current() const {
    return At(currentWeaponId);
}

void WeaponController::LoadStoredMagazines() {
    if (isBot || loaded_) return;
    loaded_ = true;
    const int location = fc::PlayerPrefs::GetInt(Keys::Location, 0);
    // Keys count from 1 and slots from 0: slot 0 reads the key for weapon 1, slot 6 the one for
    // weapon 7.
    for (int j = 1; j <= kPlayerSlots; ++j)
        if (Weapon* w = At(j - 1)) w->bulletsMag = fc::PlayerPrefs::GetInt(Keys::Weapon(j, location), 0);
    for (int slot = 0; slot < kPlayerSlots; ++slot)
        if (Weapon* w = At(slot)) w->WeaponFix();
}

void WeaponController::Awake() {
    LoadStoredMagazines();
}

void WeaponController::Start() {
    if (isBot) return;
    // Searches see active objects only: the flare is found while it still shows, then hidden.
    if (!fireFlare) fireFlare = fc::GameObject::Find(Names::GlobalFire);
    if (fireFlare) fireFlare->SetActive(false);
    if (Weapon* flare = At(kFlareSlot)) {
        flare->wp = this;
        flare->isFlare = true;
    }
}

void WeaponController::Update() {
    if (isFire) Fire();
    if (!isBot && arm && armRotator) arm->setRotation(armRotator->rotation());
}

void WeaponController::Fire() {
    if (Weapon* w = Current()) w->Fire();
}

// currentWeaponId changes only if slot id holds a weapon. With a bad id each weapon is switched
// off and the old id stays.
void WeaponController::ChangeWeaponTo(int id) {
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
        Weapon* w = At(i);
        if (w == nullptr) continue;
        if (i == id) {
            w->SetActive(true);
            currentWeaponId = id;
        } else {
            w->SetActive(false);
        }
    }
}

void WeaponController::ChangeWeaponToZERO() {
    for (const auto& w : weapons)
        if (w) w->SetActive(false);
}

// LookAt may roll the arm, so only its pitch and yaw are kept.
void WeaponController::ArtTo(fc::Vector3 point) {
    if (!arm) return;
    arm->LookAt(point);
    const fc::Vector3 e = arm->eulerAngles();
    arm->setRotation(fc::Quaternion::Euler(e.x, e.y, 0));
}

}  // namespace firecity
