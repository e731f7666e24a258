#pragma once
// Tags and object names the combat pieces look things up by, spelt once.
#include <string_view>

namespace firecity::Tags {

inline constexpr std::string_view Player = "Player";  // the player's on-foot body
inline constexpr std::string_view bot = "bot";
inline constexpr std::string_view barrel = "barrel";
inline constexpr std::string_view tagcar = "tagcar";  // traffic cars
inline constexpr std::string_view car = "car";        // the player's vehicles
inline constexpr std::string_view PlayerBullet = "PlayerBullet";

}  // namespace firecity::Tags

namespace firecity::CombatNames {

inline constexpr std::string_view GameController = "GameController";
inline constexpr std::string_view FPSController = "FPSController";
inline constexpr std::string_view Shop = "Shop";
inline constexpr std::string_view GlobalFire = "GlobalFire";
inline constexpr std::string_view sndDie = "sndDie";
inline constexpr std::string_view Game = "Game";

}  // namespace firecity::CombatNames
