/*
 * Turns a share into stars and keeps the best result for each level in PlayerPrefs.
 */
#include "game/flow/star_rating.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/player_prefs.h"
#include "game/flow/prefs_keys.h"

namespace firecity {

int StarsFor(float shareLeft) {
    if (std::isnan(shareLeft)) return 1;
    // The first match wins, so order matters: 0.6 meets the 0.5 rule for 3 stars, 0.3 falls
    // through to 2.
    for (const StarRule& rule : kStarRules)
        if (shareLeft >= rule.share) return rule.stars;
    return 1;
}

void RecordStars(int location, int level, int stars) {
    if (location < 0 || level < 1) return;
    stars = std::clamp(stars, 1, 3);
    const std::string key = Keys::Stars(location, level);
    const int stored = fc::PlayerPrefs::GetInt(key, 0);
    if (stored >= 0 && stored <= 3 && stored >= stars) return;
    fc::PlayerPrefs::SetInt(key, stars);
}

}  // namespace firecity
