/*
 * Turns a level number and direction into line length, stations, pay and traffic, laying positions
 * out forwards and mirroring them for reverse.
 */
#include "content/vehicle_mode/level_plan.h"

#include <algorithm>

namespace firecity::content {

LevelPlan PlanLevel(int level, bool reverse) {
    LevelPlan p;
    p.level = std::clamp(level, 1, 10);
    p.reverse = reverse;
    p.length = kBaseLength + kLengthPerLevel * static_cast<float>(p.level);
    p.direction = reverse ? -1.0f : 1.0f;
    const float near = kEndMargin - 4, far = p.length - kEndMargin;
    p.startZ = reverse ? p.length - near : near;
    p.terminusZ = reverse ? p.length - far : far;
    const int count = 1 + p.level / 2;
    const int walkers = 2 + p.level / 3;
    for (int k = 1; k <= count; ++k) {
        // Stations split the run from start to terminus into equal parts: level 1 has one at 310 /
        // 2 + 18 = 173, or 177 reversed.
        const float along = (far - near) * static_cast<float>(k) / static_cast<float>(count + 1) + near;
        p.stations.push_back({reverse ? p.length - along : along, walkers});
    }
    p.finishPay = 100 * p.level;
    p.cars = 2 + p.level / 4;
    return p;
}

}  // namespace firecity::content
