#pragma once
#include "engine/scene/prefab.h"

namespace firecity::content {

// A water pickup: a blue ball on the road that refills the tank when the fire
// engine drives through it. Registered as "COIN".
fc::Prefab WaterPickup();

}  // namespace firecity::content
