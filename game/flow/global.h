#pragma once
// Process-wide state of the vehicle mode. Never stored: every launch starts
// from zero and false, and the values survive scene loads.
#include "engine/core/statics.h"

namespace firecity {

struct Global {
    static inline int TrainSelect = 0;   // vehicle chosen in the selection menus
    static inline int currentLVL = 0;    // vehicle-mode level started from the level buttons
    static inline bool reverse = false;  // false for levels 1 to 5, true for 6 to 10
    static inline bool right = false;
    static inline int Score = 0;

    static void Reset();
};

// Every program that uses the record resets it with the other statics.
inline const bool kGlobalResetRegistered = fc::Statics::OnReset(&Global::Reset);

}  // namespace firecity
