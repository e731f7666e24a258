#pragma once
// The plays the autopilot knows, each with the test of the scenes it fits.
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot/play.h"

namespace firecity::app {

struct PlayEntry {
    const char* name;
    bool (*fits)();  // looks at the scene that just loaded
    std::unique_ptr<Play> (*make)();
};

// In order: the first that fits the scene plays it.
const std::vector<PlayEntry>& Plays();
// The play for the scene loaded now, or null when none fits.
std::unique_ptr<Play> PlayForScene();

}  // namespace firecity::app
