#pragma once
// The props family: the police helicopter (a body that wanders between the
// waypoints tagged "WP", spinning rotors, skids, and a gun under its nose that
// fires rockets at the player who comes into its reach), the gun turret on a
// sweeping kinematic base that the fire engine can knock loose, their
// projectiles (blasts that hurt the player on foot and the player's vehicles),
// a spinning, bobbing sign on a pole, and a sign hanging over a lane that
// falls when the fire engine touches it.
//
//   RegisterProps();
//   fc::GameObject* heli = fc::Resources::Load(Assets::Helicopter).Instantiate(at, fc::Quaternion::identity());
//   SetHelicopterReach(*heli, 30.0f);   // how far its gun sees, metres
#include "engine/scene/prefab.h"

namespace fc {
class GameObject;
}

namespace firecity::content {

// The radius of the helicopter gun's trigger: wide enough to reach the street below.
void SetHelicopterReach(fc::GameObject& helicopter, float radius);

void RegisterProps();

}  // namespace firecity::content
