#pragma once
// A vehicle-mode level as plain data, from its number and direction: how long
// the line is, where the stations are and how many passengers wait at each,
// where the train starts and where the terminus is. Each level is longer
// than the one before and has at least as many stations and passengers;
// levels run from z = 0 towards +z, reversed ones from the far end back.
#include <vector>

namespace firecity::content {

struct StationPlan {
    float z;      // middle of the platform
    int walkers;  // passengers waiting
};

struct LevelPlan {
    int level = 1;
    bool reverse = false;
    float length = 0;                   // of the track, metres
    float direction = 1;                // +1 or -1 along z
    float startZ = 0;                   // the train's middle at the start
    float terminusZ = 0;                // where the line ends
    std::vector<StationPlan> stations;  // in the order the train meets them
    int passengerPay = 25;              // "score" per passenger on board
    int finishPay = 0;                  // "score" for reaching the terminus
    float trafficLoopX = -16;           // the road the town's cars drive, beside the line
    int cars = 2;
};

// Tuning, each with its reason:
inline constexpr float kBaseLength = 260;     // level 1 is over in a minute or two
inline constexpr float kLengthPerLevel = 90;  // each level noticeably longer
inline constexpr float kPlatformHalf = 5;     // stopping anywhere along 10 m counts as at the platform
inline constexpr float kEndMargin = 22;       // buffer stop room past the terminus
inline constexpr float kSpotSpacing = 5.5f;   // waiting spots more than a walker's node reach (5 m) apart

LevelPlan PlanLevel(int level, bool reverse);

}  // namespace firecity::content
