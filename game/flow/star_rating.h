#pragma once
// The stars a won level earns, shown on the main menu's level buttons.
//
// The rule: the share of what the player still had when the level was won
// (for a fire mission the time left of the time it started with, for a combat
// level the health left) gives 3 stars at one half or more, 2 at one quarter
// or more, and 1 below that; winning always earns at least one. A stored
// rating is never lowered, so replaying a level can only improve it.
//
//   RecordStars(location, level, StarsFor(timeLeft / timeAtStart));
namespace firecity {

struct StarRule {
    float share;  // at least this share left...
    int stars;    // ...earns this many
};

// Best first. Half the time left is a brisk drive; a quarter still a clean run.
inline constexpr StarRule kStarRules[] = {{0.5f, 3}, {0.25f, 2}};

int StarsFor(float shareLeft);
// Stores stars (1..3) for level N of location L unless as many or more are
// stored already. A stored value outside 0..3 is no rating and is replaced.
void RecordStars(int location, int level, int stars);

}  // namespace firecity
