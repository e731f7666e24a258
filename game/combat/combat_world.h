#pragma once
// What the combat pieces ask of the rest of the game scene, each in one place:
// whether the player is at the wheel, raising the aggression count, the
// white screen flash of a hit, the combat controller on "GameController", the
// player character on "FPSController".
#include "engine/core/math.h"

namespace fc {
class GameObject;
}

namespace firecity {

class GameController;
class Player;
class PlayerController;

namespace combat {

// The leave-vehicle button of the driving controller is shown exactly while the player drives.
bool PlayerAtTheWheel();
// One more aggressive act toward the wanted level.
void RaiseAggression();
// The white flash of a hit on the player.
void FlashScreen();
// The combat controller on the object named "GameController", or null.
GameController* SceneGameController();
// The player character, on the active object named "FPSController", or null.
PlayerController* PlayerCharacter();
// The health component of an object hit, on it or on its parents.
Player* HealthOf(fc::GameObject& go);
// Lowers the health of a vehicle hit (a traffic car's Ai_Car, the player's Damage_car, or any
// CarHealth); a gun hit also makes a traffic car drive off faster. False when it is no vehicle.
bool HurtVehicle(fc::GameObject& go, int damage, bool gunHit);
// A whole number of damage, truncated toward zero as damage always is.
int Truncate(float damage);

}  // namespace combat
}  // namespace firecity
