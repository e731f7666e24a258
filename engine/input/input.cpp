/*
 * Holds one process-wide input state that feeders write through the setters and game code reads
 * through the getters. Named axes and buttons are worked out at read time from what each source
 * last set and from the keys mapped to them. Down and up edges compare the current values with
 * those EndFrame kept from the frame before. So feeding comes first, then the game's reads, then
 * EndFrame.
 */
#include "engine/input/input.h"

#include <array>
#include <cmath>
#include <map>

namespace fc {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct AxisKeys {
    KeyCode negative;
    KeyCode positive;
};

// Three kinds of data live here: fed values, the previous values that edges are measured against,
// and the key mappings. Only the fed values go into an InputState.
struct State {
    std::vector<Touch> touches;
    bool touchSupported = false;
    Vector2 mouse;
    Vector2 scroll;
    std::array<bool, 3> mouseNow{};
    std::array<bool, 3> mousePrev{};
    std::array<bool, kKeys> keysNow{};
    std::array<bool, kKeys> keysPrev{};
    Vector3 acceleration{0, 0, -1};
    // Keyed by axis, then by source, so feeders of one axis don't overwrite each other.
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> axes;
    std::map<std::string, std::map<std::string, bool, std::less<>>, std::less<>> buttons;
    std::map<std::string, bool, std::less<>> buttonsPrev;
    std::map<std::string, AxisKeys, std::less<>> axisKeys;
    // A multimap, since one button may have several keys; equal names keep the order they were
    // inserted in.
    std::multimap<std::string, KeyCode, std::less<>> buttonKeys;
};

State& S() {
    static State s;
    return s;
}

// Count is the size of the key arrays, not a key: passing it would index one past the end.
size_t K(KeyCode k) {
    return static_cast<size_t>(k);
}

// A button is down while at least one source or mapped key holds it. If an on-screen control lets
// go while a mapped key is still pressed, the button stays down and no up edge appears.
bool ButtonNow(std::string_view name) {
    State& s = S();
    if (auto it = s.buttons.find(name); it != s.buttons.end())
        for (const auto& [source, down] : it->second)
            if (down) return true;
    auto [lo, hi] = s.buttonKeys.equal_range(std::string(name));
    for (auto it = lo; it != hi; ++it)
        if (s.keysNow[K(it->second)]) return true;
    return false;
}

// A name with no entry reads as up, so a button's very first press still gives a down edge.
bool ButtonPrev(std::string_view name) {
    auto it = S().buttonsPrev.find(name);
    return it != S().buttonsPrev.end() && it->second;
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    // at() throws std::out_of_range for a negative or too large index, so check touchCount()
    // first.
    return S().touches.at(static_cast<size_t>(index));
}
const std::vector<Touch>& Input::touches() {
    // This is the live list, not a copy: the next SetTouches, RestoreState or Reset changes it
    // under the caller.
    return S().touches;
}
bool Input::touchSupported() {
    return S().touchSupported;
}

Vector3 Input::mousePosition() {
    return {S().mouse.x, S().mouse.y, 0};
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && S().mouseNow[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) {
    // The range test comes first so that a bad button number reads as false instead of indexing
    // the arrays.
    return b >= 0 && b < 3 && S().mouseNow[static_cast<size_t>(b)] && !S().mousePrev[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && !S().mouseNow[static_cast<size_t>(b)] && S().mousePrev[static_cast<size_t>(b)];
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

bool Input::GetKey(KeyCode k) {
    return S().keysNow[K(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return S().keysNow[K(k)] && !S().keysPrev[K(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return !S().keysNow[K(k)] && S().keysPrev[K(k)];
}
bool Input::anyKey() {
    // Looks at keys alone; a button fed through SetMouseButton doesn't count here.
    for (bool k : S().keysNow)
        if (k) return true;
    return false;
}

Vector3 Input::acceleration() {
    return S().acceleration;
}

float Input::GetAxis(std::string_view name) {
    return GetAxisExcept(name, {});
}

float Input::GetAxisExcept(std::string_view name, std::string_view ownSource) {
    State& s = S();
    float best = 0.0f;
    // Keeps the value farthest from 0, sign included: 0.4 and -0.7 give -0.7. The comparison is
    // strict, so on a tie the first one considered stays; sources come in name order, mapped keys
    // last.
    auto consider = [&best](float v) {
        if (std::fabs(v) > std::fabs(best)) best = v;
    };
    if (auto it = s.axes.find(name); it != s.axes.end())
        for (const auto& [source, v] : it->second)
            if (ownSource.empty() || source != ownSource) consider(v);
    if (auto it = s.axisKeys.find(name); it != s.axisKeys.end()) {
        // Holding both keys gives 1 - 1 = 0, which never displaces another source. Mapped keys
        // count whichever source is excluded.
        const float v =
            (s.keysNow[K(it->second.positive)] ? 1.0f : 0.0f) - (s.keysNow[K(it->second.negative)] ? 1.0f : 0.0f);
        consider(v);
    }
    // SetAxis stores values as given, so the limit is applied here: a fed 1.5 reads as 1.
    return Mathf::Clamp(best, -1.0f, 1.0f);
}

bool Input::GetButton(std::string_view name) {
    return ButtonNow(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return ButtonNow(name) && !ButtonPrev(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return !ButtonNow(name) && ButtonPrev(name);
}

void Input::SetTouches(std::vector<Touch> touches) {
    S().touches = std::move(touches);
}
void Input::SetMousePosition(Vector2 p) {
    S().mouse = p;
}
void Input::SetMouseButton(int b, bool down) {
    if (b >= 0 && b < 3) S().mouseNow[static_cast<size_t>(b)] = down;
}
void Input::SetMouseScroll(Vector2 d) {
    S().scroll = d;
}
void Input::SetKey(KeyCode k, bool down) {
    S().keysNow[K(k)] = down;
}
void Input::SetAcceleration(Vector3 a) {
    S().acceleration = a;
}
void Input::SetTouchSupported(bool on) {
    S().touchSupported = on;
}

void Input::SetAxis(std::string_view name, float value, std::string_view source) {
    auto& sources = S().axes[std::string(name)];
    // The value stays until the same source sets it again, so a feeder has to send 0 to let go of
    // the axis.
    sources[std::string(source)] = value;
}

void Input::SetButton(std::string_view name, bool down, std::string_view source) {
    auto& sources = S().buttons[std::string(name)];
    sources[std::string(source)] = down;
}

void Input::MapAxisKeys(std::string_view axis, KeyCode negative, KeyCode positive) {
    // An axis has one key pair, so mapping it again replaces the old pair, whereas MapButtonKey
    // adds to the keys already there.
    S().axisKeys[std::string(axis)] = {negative, positive};
}

void Input::MapButtonKey(std::string_view button, KeyCode key) {
    S().buttonKeys.emplace(std::string(button), key);
}

void Input::UnmapButtonKeys(std::string_view button) {
    auto [lo, hi] = S().buttonKeys.equal_range(std::string(button));
    S().buttonKeys.erase(lo, hi);
}

std::vector<KeyCode> Input::ButtonKeys(std::string_view button) {
    std::vector<KeyCode> out;
    auto [lo, hi] = S().buttonKeys.equal_range(std::string(button));
    for (auto it = lo; it != hi; ++it) out.push_back(it->second);
    return out;
}

const char* KeyCodeName(KeyCode key) {
    static constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                               "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static constexpr const char* kF[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    const int k = static_cast<int>(key);
    // Indexing by distance from the first key relies on the enum listing letters, digits and
    // function keys in unbroken order: C is 2 past A, so kLetters[2] is "C".
    if (key >= KeyCode::A && key <= KeyCode::Z) return kLetters[k - static_cast<int>(KeyCode::A)];
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return kDigits[k - static_cast<int>(KeyCode::Alpha0)];
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return kF[k - static_cast<int>(KeyCode::F1)];
    switch (key) {
        case KeyCode::Space:
            return "Space";
        case KeyCode::Return:
            return "Return";
        case KeyCode::Escape:
            return "Escape";
        case KeyCode::Backspace:
            return "Backspace";
        case KeyCode::Tab:
            return "Tab";
        case KeyCode::LeftShift:
            return "Left Shift";
        case KeyCode::RightShift:
            return "Right Shift";
        case KeyCode::LeftControl:
            return "Left Ctrl";
        case KeyCode::UpArrow:
            return "Up Arrow";
        case KeyCode::DownArrow:
            return "Down Arrow";
        case KeyCode::LeftArrow:
            return "Left Arrow";
        case KeyCode::RightArrow:
            return "Right Arrow";
        case KeyCode::Mouse0:
            return "Left Mouse";
        case KeyCode::Mouse1:
            return "Right Mouse";
        case KeyCode::Mouse2:
            return "Middle Mouse";
        case KeyCode::PageUp:
            return "Page Up";
        case KeyCode::PageDown:
            return "Page Down";
        // A key added to the enum shows as "None" until it gets a case or a table entry.
        default:
            return "None";
    }
}

// Leaves out the previous values and the key mappings, so a replay needs the same mappings in
// place to read the same axes and buttons.
InputState Input::CaptureState() {
    const State& s = S();
    InputState out;
    out.touches = s.touches;
    out.touchSupported = s.touchSupported;
    out.mouse = s.mouse;
    out.scroll = s.scroll;
    out.mouseButtons = s.mouseNow;
    out.keys = s.keysNow;
    out.acceleration = s.acceleration;
    out.axes = s.axes;
    out.buttons = s.buttons;
    return out;
}

// The previous values stay as the last EndFrame left them, so a key that was up then and is down
// in the restored state reads as pressed this frame.
void Input::RestoreState(const InputState& in) {
    State& s = S();
    s.touches = in.touches;
    s.touchSupported = in.touchSupported;
    s.mouse = in.mouse;
    s.scroll = in.scroll;
    s.mouseNow = in.mouseButtons;
    s.keysNow = in.keys;
    s.acceleration = in.acceleration;
    s.axes = in.axes;
    s.buttons = in.buttons;
}

void Input::BeginFrame() {}

// Call it after the game has read the frame; any earlier and now equals previous, which hides that
// frame's edges.
void Input::EndFrame() {
    State& s = S();
    s.keysPrev = s.keysNow;
    s.mousePrev = s.mouseNow;
    // Scroll is a per-frame amount, so it is cleared, while touches, axes and held keys carry over
    // until fed again.
    s.scroll = {};
    for (auto& [name, sources] : s.buttons) s.buttonsPrev[name] = ButtonNow(name);
    // Covers buttons that have mapped keys but no source. ButtonNow weighs both, so a name met in
    // both loops gets the same value twice.
    for (const auto& [name, key] : s.buttonKeys) s.buttonsPrev[name] = ButtonNow(name);
}

void Input::Reset() {
    // Key mappings go too, so they have to be set up again afterwards.
    S() = State{};
}

}  // namespace fc
