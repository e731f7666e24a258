#pragma once
// The main menu's mirror of the progress keys while it is open: the chosen
// location, each location's chosen and highest completed level, and the
// number of levels each location has (set when the menu is built).
#include <cstdint>
#include <vector>

namespace firecity {

struct PlayerData {
    int32_t LevelCurrent = 0;  // kept for the record's shape; nothing reads it
    int32_t LevelEnded = 0;
    int32_t LevelMax = 0;
    int32_t Score = 0;                   // mirror of "Score", saved back unchanged
    int32_t GAMEMODE = 0;                // mirror of "GAMEMODE"
    int32_t Location = 0;                // mirror of "Location"
    std::vector<int32_t> LevelsCurrent;  // per location: the level chosen
    std::vector<int32_t> LevelsEnded;    // per location: the highest level completed
    std::vector<int32_t> LevelsMax;      // per location: how many levels it has
};

}  // namespace firecity
