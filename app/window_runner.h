#pragma once
// The desktop frame loop: window events into the engine's input, one world
// step per frame with the real frame time, the scene and UI drawn inside the
// step, then sound and the picture. With --screenshot it runs --frames frames
// at the fixed frame time, writes the last one as a PNG and exits.
#include <optional>

#include "app/options.h"

namespace fc {
class World;
}

namespace firecity::app {

struct Tape;

// nullopt when no window could be opened (the caller runs headless then);
// otherwise the exit status. With a tape the game is recorded, or replayed
// from a record (its input and frame times instead of the player's).
std::optional<int> RunWindow(const Options& options, fc::World& world, Tape* tape = nullptr);

}  // namespace firecity::app
