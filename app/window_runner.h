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

// Presses the game's on-screen buttons for the virtual buttons the keyboard
// and game controller feed: "Use" (E) gets out of or into the engine, "Camera"
// (C) changes the view, "Pause" (P, Escape) pauses or plays on, "Submit"
// (Return) takes the panel on show
// (a tutorial page's OK, the shop's close, the next mission, a replay, the
// combat tutorial's NEXT), "Shop" (B) opens the weapon shop on foot; "Pause"
// closes an open shop. The presses go through
// the UI like a player's, so the game needs to know nothing of keys. "Water"
// (Space, a pad's A) is read by the water pad itself, so a key held through a
// pause still sprays after it.
class HudKeys {
public:
    // Reads this frame's buttons; call after the input is in and before the world steps.
    void Apply();
};

// nullopt when no window could be opened (the caller runs headless then);
// otherwise the exit status.
std::optional<int> RunWindow(const Options& options, fc::World& world);

}  // namespace firecity::app
