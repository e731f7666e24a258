#pragma once
// The scene object names, tags and asset paths the game's components look
// each other up by, spelt once. The scene builders in content/ name their
// objects with these same constants (content/names.h adds the names only
// content and the autopilot share), so a renamed object cannot fall out of
// step with the component that finds it.
//
//   if (other.gameObject().name() == Names::PointCar) ...
//   fc::GameObject::Find(Names::CarPlayer);
//   fc::Resources::Load(Assets::Coin);

namespace firecity {

namespace Names {
inline constexpr const char* CarPlayer = "Car_player";  // the player's fire engine
inline constexpr const char* PointCar = "point_car";    // a car spawn point on a lane
inline constexpr const char* Water = "Water";           // a lake's surface: a vehicle driving in is lost
inline constexpr const char* TextScore = "TextScore";   // the vehicle-mode money label the upgrade panels refresh
inline constexpr const char* Mag = "mag";               // the showroom's shop panel holder (ShowHideMag)
inline constexpr const char* MusicPlay = "Music_play";  // the game's music, stopped by the vehicle chooser
inline constexpr const char* MusicIntro = "Music_intro";
inline constexpr const char* GameController = "GameController";  // the combat controller
inline constexpr const char* FPSController = "FPSController";    // the player's on-foot body
inline constexpr const char* Shop = "Shop";                      // the weapon shop
inline constexpr const char* GlobalFire = "GlobalFire";          // the flare gun's hit flare
inline constexpr const char* sndDie = "sndDie";                  // the player's death sound
inline constexpr const char* Game = "Game";                      // hidden by the player character's HideGameGUI
inline constexpr const char* TrafficCar = "Car_player1";         // a traffic car spawned on a lane
inline constexpr const char* Road = "road";                      // street and sidewalk surfaces
inline constexpr const char* Terrain = "Terrain_land";           // the ground
inline constexpr const char* PointMan = "point_man";             // a pedestrian spawn point
inline constexpr const char* ResMan = "res_man";                 // the pedestrian spawner's area
inline constexpr const char* ResCar = "res_car";                 // the traffic spawner's area
inline constexpr const char* CarDetected = "Car_detected";       // a car's look-ahead sensor
inline constexpr const char* AiMan = "ai_man";                   // a pedestrian
inline constexpr const char* Collider = "collider";              // what wears a traffic car down (gunfire)
inline constexpr const char* sndHealthPack = "sndHealthPack";    // played when a health pack is taken
inline constexpr const char* Van = "suv_wh";                     // the van of the delivery mission
inline constexpr const char* Arrow = "arrow";                    // the delivery mission's guidance arrow
}  // namespace Names

namespace Tags {
inline constexpr const char* Player = "Player";
inline constexpr const char* Fire = "FIRE";            // what the radar shows: fire sites and water balls
inline constexpr const char* WaterJet = "water";       // the trigger of the water jet
inline constexpr const char* RadarBlip = "radar";      // the radar's blip images
inline constexpr const char* Waterball = "Waterball";  // a water ball on the road
inline constexpr const char* MainCamera = "MainCamera";
inline constexpr const char* AI = "AI";                      // colliders of a path-following computer car
inline constexpr const char* bot = "bot";                    // enemy bots
inline constexpr const char* barrel = "barrel";              // explosive barrels
inline constexpr const char* tagcar = "tagcar";              // traffic cars
inline constexpr const char* car = "car";                    // the player's vehicles
inline constexpr const char* PlayerBullet = "PlayerBullet";  // a thrown grenade
inline constexpr const char* Node = "Node";                  // waypoint nodes
inline constexpr const char* WP = "WP";                      // the helicopter's waypoints
}  // namespace Tags

// Paths the prefab catalogue (content/prefabs/) registers its factories under.
namespace Assets {
inline constexpr const char* Coin = "COIN";       // the water ball pickup
inline constexpr const char* FireFx = "fx_fire";  // fire and smoke
inline constexpr const char* Explosion = "Explosion";
inline constexpr const char* BloodMan = "Blood_man";
inline constexpr const char* BloodWoman = "Blood_woman";
inline constexpr const char* Man = "Man/Ai";  // + 1..kManModels: the pedestrians
inline constexpr int kManModels = 16;
inline constexpr const char* ManRagdoll = "Ragdoll/Man";  // a pedestrian's limp body
inline constexpr const char* MusicIntro = "Music_intro";  // the menus' music
inline constexpr const char* Barrel = "Barrel";           // an explosive barrel
inline constexpr const char* Grenade = "Grenade";         // the grenade launcher's shell
inline constexpr const char* Medkit = "_medkit";          // a health pack a dead bot may leave
inline constexpr const char* PoliceBot = "Police/Bot";    // the enemy cop
inline constexpr const char* PoliceBoss = "Police/Boss";  // the boss of the last wave
inline constexpr const char* BotRagdoll = "Police/Ragdoll";
inline constexpr const char* BossRagdoll = "Police/BossRagdoll";
inline constexpr const char* BotDeathSound = "Police/DeathSound";
inline constexpr const char* BotGrenade = "Police/Grenade";  // a cop's launcher shell
// The player's weapons, slot 0 to 6: "Weapon/w1" ... "Weapon/w7".
inline constexpr const char* WeaponPrefix = "Weapon/w";
inline constexpr const char* Helicopter = "Helicopter";      // the police helicopter with its gun
inline constexpr const char* HeliRocket = "HeliRocket";      // what the helicopter's gun fires
inline constexpr const char* Turret = "Turret";              // a gun turret on its sweeping base
inline constexpr const char* TurretShell = "TurretShell";    // what a turret fires
inline constexpr const char* SpinningSign = "SpinningSign";  // a sign that spins and bobs on its pole
inline constexpr const char* HangingSign = "HangingSign";    // a sign over a lane the fire engine knocks down
inline constexpr const char* CarAi = "Car/Car_Ai";           // + 1..11: the traffic car models
inline constexpr const char* Walker = "Walker/Walker";       // + 1..kWalkerModels: the node walkers
inline constexpr int kWalkerModels = 6;
}  // namespace Assets

}  // namespace firecity
