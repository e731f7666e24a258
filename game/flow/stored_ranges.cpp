/*
 * Reads a stored integer and clamps it to the caller's range, leaving the store as it is and
 * warning once per key.
 */
#include "game/flow/stored_ranges.h"

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"

namespace firecity::Stored {
namespace {

// The transparent comparison lets find take a string_view without building a string.
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}
// After a reset each key may warn again.
const bool registered = fc::Statics::OnReset([] { Reported().clear(); });

}  // namespace

int GetIntIn(std::string_view key, int defaultValue, Range range) {
    const int stored = fc::PlayerPrefs::GetInt(key, defaultValue);
    // The default is clamped too: with a range of 1 to 9, a default of 0 gives 1.
    const int used = fc::Mathf::Clamp(stored, range.min, range.max);
    if (used != stored && Reported().find(key) == Reported().end()) {
        Reported().emplace(key);
        fc::Debug::LogWarning("prefs: \"" + std::string(key) + "\" holds " + std::to_string(stored) +
                              ", outside the playable range " + std::to_string(range.min) + " to " +
                              std::to_string(range.max) + "; playing with " + std::to_string(used));
    }
    return used;
}

}  // namespace firecity::Stored
