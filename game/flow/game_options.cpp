/*
 * Keeps one process-wide set of options, its listeners and the render-scale default in a single
 * State. Load and Set both pass values through Clamped before these replace the current ones, then
 * Tell calls the listeners. Set also writes the differences to PlayerPrefs, while Load just reads.
 * SetRenderScaleDefault changes the live value without storing it, so a scale found in the store
 * still wins.
 */
#include "game/flow/game_options.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/player_prefs.h"
#include "game/flow/prefs_keys.h"

namespace firecity {
namespace {

using fc::PlayerPrefs;
namespace K = Keys::Options;

struct State {
    GameOptions options;
    float renderScaleDefault = GameOptions{}.renderScale;  // this machine's, until the player picks one
    std::map<int, Options::Listener> listeners;
    // Starts at 1, so a caller can use 0 for no listener, and Unlisten(0) removes nothing.
    int nextId = 1;
};

// Built on first use, so code that runs during static initialisation can already reach it.
State& S() {
    static State s;
    return s;
}

float Clamp(float v, float lo, float hi, float fallback) {
    // Clamping NaN would return NaN, as its comparisons are false, so non-finite values take the
    // fallback. A finite 1.7 in the range 0..1 becomes 1.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

bool ValidKey(int code) {
    return code > static_cast<int>(fc::KeyCode::None) && code < static_cast<int>(fc::KeyCode::Count);
}

void Tell() {
    // A listener may unlisten while told; walk a copy.
    const auto listeners = S().listeners;
    // Each call reads the options afresh, so if a listener calls Set, those after it in this round
    // get the newer values.
    for (const auto& [id, listener] : listeners) listener(S().options);
}

}  // namespace

fc::KeyCode GameOptions::KeyFor(std::string_view action, fc::KeyCode defaultKey) const {
    const auto it = keys.find(action);
    return it == keys.end() ? defaultKey : it->second;
}

GameOptions Options::Clamped(GameOptions o) {
    const GameOptions d;
    o.masterVolume = Clamp(o.masterVolume, 0, 1, d.masterVolume);
    o.musicVolume = Clamp(o.musicVolume, 0, 1, d.musicVolume);
    o.effectsVolume = Clamp(o.effectsVolume, 0, 1, d.effectsVolume);
    o.controlsScale = Clamp(o.controlsScale, GameOptions::kMinControls, GameOptions::kMaxControls, d.controlsScale);
    o.renderScale = Clamp(o.renderScale, GameOptions::kMinRender, 1, d.renderScale);
    // Dropping a bad entry makes KeyFor return the action's default key.
    std::erase_if(o.keys, [](const auto& entry) { return !ValidKey(static_cast<int>(entry.second)); });
    return o;
}

const GameOptions& Options::current() {
    return S().options;
}

void Options::Load(const std::vector<std::string>& actions) {
    const GameOptions d;
    GameOptions o;
    o.masterVolume = PlayerPrefs::GetFloat(K::masterVolume, d.masterVolume);
    o.musicVolume = PlayerPrefs::GetFloat(K::musicVolume, d.musicVolume);
    o.effectsVolume = PlayerPrefs::GetFloat(K::effectsVolume, d.effectsVolume);
    o.fullscreen = PlayerPrefs::GetInt(K::fullscreen, d.fullscreen ? 1 : 0) != 0;
    o.controlsScale = PlayerPrefs::GetFloat(K::controlsScale, d.controlsScale);
    o.leftHanded = PlayerPrefs::GetInt(K::leftHanded, d.leftHanded ? 1 : 0) != 0;
    o.interstitialAds = PlayerPrefs::GetInt(K::interstitialAds, d.interstitialAds ? 1 : 0) != 0;
    o.renderScale = PlayerPrefs::GetFloat(K::renderScale, S().renderScaleDefault);
    for (const std::string& action : actions) {
        // An action with nothing stored reads as 0, the same value Set writes for a cleared key.
        const int code = PlayerPrefs::GetInt(K::Key(action), 0);
        if (ValidKey(code)) o.keys[action] = static_cast<fc::KeyCode>(code);
    }
    S().options = Clamped(std::move(o));
    Tell();
}

void Options::Set(GameOptions next) {
    next = Clamped(std::move(next));
    GameOptions& o = S().options;
    // Compared after clamping, so asking for volume 1.7 when it is already 1 writes nothing and
    // tells nobody.
    if (next == o) return;
    // Only what changed is written: each write is a committed transaction.
    if (next.masterVolume != o.masterVolume) PlayerPrefs::SetFloat(K::masterVolume, next.masterVolume);
    if (next.musicVolume != o.musicVolume) PlayerPrefs::SetFloat(K::musicVolume, next.musicVolume);
    if (next.effectsVolume != o.effectsVolume) PlayerPrefs::SetFloat(K::effectsVolume, next.effectsVolume);
    if (next.fullscreen != o.fullscreen) PlayerPrefs::SetInt(K::fullscreen, next.fullscreen ? 1 : 0);
    if (next.controlsScale != o.controlsScale) PlayerPrefs::SetFloat(K::controlsScale, next.controlsScale);
    if (next.leftHanded != o.leftHanded) PlayerPrefs::SetInt(K::leftHanded, next.leftHanded ? 1 : 0);
    if (next.interstitialAds != o.interstitialAds)
        PlayerPrefs::SetInt(K::interstitialAds, next.interstitialAds ? 1 : 0);
    if (next.renderScale != o.renderScale) PlayerPrefs::SetFloat(K::renderScale, next.renderScale);
    for (const auto& [action, key] : o.keys)
        if (!next.keys.contains(action)) PlayerPrefs::SetInt(K::Key(action), 0);
    for (const auto& [action, key] : next.keys) {
        const auto was = o.keys.find(action);
        if (was == o.keys.end() || was->second != key) PlayerPrefs::SetInt(K::Key(action), static_cast<int>(key));
    }
    // Replaced after the writes above, which compare against the old values, and before Tell,
    // which passes on the new ones.
    o = std::move(next);
    Tell();
}

void Options::SetRenderScaleDefault(float scale) {
    S().renderScaleDefault = Clamp(scale, GameOptions::kMinRender, 1, GameOptions{}.renderScale);
    // A stored scale wins over the machine's default. This may run before or after Load: Load
    // falls back to the default when nothing is stored, and a later call here applies it directly.
    if (PlayerPrefs::HasKey(K::renderScale) || S().options.renderScale == S().renderScaleDefault) return;
    S().options.renderScale = S().renderScaleDefault;
    Tell();
}

void Options::ResetKeys() {
    GameOptions o = current();
    o.keys.clear();
    // Going through Set overwrites the stored code of each cleared key with 0 and tells the
    // listeners.
    Set(std::move(o));
}

int Options::Listen(Listener listener) {
    const int id = S().nextId++;
    S().listeners[id] = listener;
    // Runs before the id is returned, so the caller does not have it yet during this first call.
    listener(S().options);
    return id;
}

void Options::Unlisten(int id) {
    S().listeners.erase(id);
}

void Options::Reset() {
    // Ids keep counting, so a listener left from before can never unlisten a new one.
    const int nextId = S().nextId;
    S() = State{};
    S().nextId = nextId;
}

}  // namespace firecity
