#pragma once
// Playable ranges of stored progress values. The store hands back whatever a
// file holds; where a value outside these bounds would break play (a negative
// top speed, a mission that lights no fire), the game plays with the nearest
// bound instead. The stored value itself stays as it is until the game writes
// that key for its own reasons.
//
//   lvlcount = Stored::GetIntIn(Keys::LevelCurrent(location), 1, Stored::kMission);
#include <string_view>

namespace firecity::Stored {

struct Range {
    int min;
    int max;
};

// A fire-truck upgrade level: the workshop sells levels 1 to 15. Below 0 the
// top speed and the tank come out negative (the engine never moves); far
// above 15 the top speed outruns the physics step.
inline constexpr Range kUpgradeLevel{0, 15};
// A mission number: below 1 no fire is lit and the time is up at once. The
// top keeps the win's reward (mission x 40) and the time sums far from the
// int limit.
inline constexpr Range kMission{1, 1000000};

// The stored int (or defaultValue when the key is absent), clamped to range.
// A stored value outside it is logged once per key: what the key holds and
// what the game plays with.
int GetIntIn(std::string_view key, int defaultValue, Range range);

}  // namespace firecity::Stored
