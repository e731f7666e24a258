#pragma once
// The weapons family: the player's seven weapons (each a model a player tells
// apart, with its own shot sound and muzzle flash), the grenade launcher's
// shell, and the explosive barrel with its blast.
//
//   RegisterWeapons();
//   fc::Resources::Load(Assets::Barrel).Instantiate(at, fc::Quaternion::identity());
//   fc::GameObject* gun = WeaponPrefab(2).Instantiate(&arm);   // the rifle, carried by the arm
#include <string>

#include "engine/scene/prefab.h"

namespace firecity::content {

inline constexpr int kWeaponSlots = 7;

// Display names of the slots, as the HUD and the shop show them.
const char* WeaponName(int slot);
// Price of one spare magazine in the shop.
int MagazinePrice(int slot);
// "Weapon/w1" ... "Weapon/w7".
std::string WeaponAsset(int slot);
fc::Prefab WeaponPrefab(int slot);

void RegisterWeapons();

}  // namespace firecity::content
