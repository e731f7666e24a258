#pragma once
// Every key of the saved progress, in one place. Composed keys are a prefix
// followed directly by decimal indices, so no other file spells a key by hand.
#include <string>
#include <string_view>

namespace firecity::Keys {

inline constexpr std::string_view Location = "Location";
inline constexpr std::string_view Score = "Score";  // the main menu's stored value
inline constexpr std::string_view GAMEMODE = "GAMEMODE";
inline constexpr std::string_view levels = "levels";  // 1: the menu reopens on the level page
inline constexpr std::string_view score = "score";    // driving-side money
inline constexpr std::string_view tutor = "tutor";
inline constexpr std::string_view maxkill = "maxkill";
inline constexpr std::string_view LS = "LS";  // highest open vehicle-mode level index
inline constexpr std::string_view TrainEngine = "TrainEngine";
inline constexpr std::string_view TrainBrakes = "TrainBrakes";

// Level number (1-based) selected in location L; 10 is the survival game.
inline std::string LevelCurrent(int location) {
    return "LevelCurrent" + std::to_string(location);
}
// Highest completed level in location L.
inline std::string LevelEnded(int location) {
    return "LevelEnded" + std::to_string(location);
}
// Combat money in location L.
inline std::string ScoreIn(int location) {
    return "Score" + std::to_string(location);
}
// Spare magazines of combat weapon 1..7 (slot 0..6) in location L: "w1" + L .. "w7" + L.
inline std::string Weapon(int weapon, int location) {
    return "w" + std::to_string(weapon) + std::to_string(location);
}
// Fire-truck upgrade slot: 0 engine speed, 1 water-jet power, 2 tank size.
inline std::string Upgrade(int slot) {
    return "lvl" + std::to_string(slot);
}
// Star rating of level N in location L.
inline std::string Stars(int location, int level) {
    return "lvl" + std::to_string(location) + "_" + std::to_string(level);
}
// 1 when vehicle V (1..3) has been bought.
inline std::string Store(int vehicle) {
    return "store" + std::to_string(vehicle);
}
// Bought value of upgrade slider S of vehicle V (a float).
inline std::string Svalue(int vehicle, int slot) {
    return "Svalue" + std::to_string(vehicle) + std::to_string(slot);
}

// The options screen's settings. They share the store with the progress but
// keep to keys of their own, all under the "opt." prefix, so no progress key
// is ever read or written by the options and resetting one leaves the other.
namespace Options {
inline constexpr std::string_view masterVolume = "opt.masterVolume";
inline constexpr std::string_view musicVolume = "opt.musicVolume";
inline constexpr std::string_view effectsVolume = "opt.effectsVolume";
inline constexpr std::string_view fullscreen = "opt.fullscreen";
inline constexpr std::string_view controlsScale = "opt.controlsScale";
inline constexpr std::string_view leftHanded = "opt.leftHanded";
inline constexpr std::string_view interstitialAds = "opt.interstitialAds";
inline constexpr std::string_view renderScale = "opt.renderScale";
// The key bound to a desktop action; 0 means its default key.
inline std::string Key(std::string_view action) {
    return "opt.key." + std::string(action);
}
}  // namespace Options

}  // namespace firecity::Keys
