#pragma once
// The player's options: volumes, fullscreen, the size and side of the
// on-screen controls, render scale and the keys of the desktop actions. They
// live in the preference store under keys of their own (Keys::Options) and
// take effect the moment they change: whoever applies one (the audio, the
// window, the HUD, the key map) listens for changes.
//
//   GameOptions o = Options::current();
//   o.musicVolume = 0.4f;
//   Options::Set(o);                       // stored, and every listener told
//   int id = Options::Listen([](const GameOptions& o) { ... });   // told at once, too
//   Options::Unlisten(id);
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/statics.h"
#include "engine/input/input.h"

namespace firecity {

struct GameOptions {
    float masterVolume = 1.0f;   // 0..1, every sound
    float musicVolume = 0.8f;    // 0..1, the radio and other music
    float effectsVolume = 1.0f;  // 0..1, everything else
    bool fullscreen = false;
    float controlsScale = 1.0f;   // size of the on-screen controls, kMinControls..kMaxControls
    bool leftHanded = false;      // the on-screen controls mirrored left to right
    float renderScale = 1.0f;     // share of the window's resolution the 3D view is drawn at, kMinRender..1
    bool interstitialAds = true;  // full-screen adverts between plays (rewarded videos stay the player's choice)
    // Keys chosen for desktop actions, by action name; an action not here keeps its default key.
    std::map<std::string, fc::KeyCode, std::less<>> keys;

    static constexpr float kMinControls = 0.7f;
    static constexpr float kMaxControls = 1.5f;
    static constexpr float kMinRender = 0.5f;
    // The render scale a window drawn by a software renderer starts at, until the player picks one:
    // the processor shades every pixel, and at this share the town still reads clearly at 1280 x 720.
    static constexpr float kSoftwareRender = 0.75f;

    // The key of an action: the chosen one, else the default given.
    fc::KeyCode KeyFor(std::string_view action, fc::KeyCode defaultKey) const;
    bool operator==(const GameOptions&) const = default;
};

class Options {
public:
    static const GameOptions& current();
    // Reads the options from the store; actions names the desktop actions
    // whose keys may have been chosen. Values out of range are pulled back into it.
    static void Load(const std::vector<std::string>& actions);
    // Stores what changed and tells every listener.
    static void Set(GameOptions options);
    // Every action back to its default key.
    static void ResetKeys();
    // The render scale this machine starts at while the player has chosen none (a slow
    // renderer draws fewer pixels); it takes effect at once and is not stored.
    static void SetRenderScaleDefault(float scale);

    using Listener = std::function<void(const GameOptions&)>;
    // The listener is called at once with the current options, then after each change.
    static int Listen(Listener listener);
    static void Unlisten(int id);

    static void Reset();  // defaults, no listeners, nothing loaded (a fresh process)

    static GameOptions Clamped(GameOptions options);
};

inline const bool kOptionsResetRegistered = fc::Statics::OnReset(&Options::Reset);

}  // namespace firecity
