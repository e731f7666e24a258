#pragma once
// The mouse cursor as the game wants it: locked (captured, hidden, its motion
// read as relative look input) or free. The window backend applies the wish
// each frame; headless runs keep only the flag.
#include "engine/core/statics.h"

namespace fc {

class Cursor {
public:
    static bool locked() { return locked_; }
    static void SetLocked(bool on) { locked_ = on; }
    static void Reset() { locked_ = false; }

private:
    static inline bool locked_ = false;
};

inline const bool kCursorResetRegistered = Statics::OnReset(&Cursor::Reset);

}  // namespace fc
