#pragma once
// The pickups family: things on the road or dropped by bots that the player
// collects.
//
//   RegisterPickups();                      // under their asset paths
//   fc::Resources::Load(Assets::Coin).Instantiate(at, fc::Quaternion::identity());
#include "engine/scene/prefab.h"

namespace firecity::content {

// A water pickup: a blue drop of water with WATER over it, bobbing on the road,
// that refills the tank when the fire engine drives through it. Registered as "COIN".
fc::Prefab WaterPickup();

void RegisterPickups();

}  // namespace firecity::content
