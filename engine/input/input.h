#pragma once
// The frame's input state. A backend (SDL events in the window), a script or
// a test fills it; game code reads it. Virtual axes and buttons ("Horizontal",
// "Vertical", "Fire1") are fed by keys, on-screen controls and the autopilot.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace fc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode {
    None,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2,
    PageUp,
    PageDown,
    Count
};

// The key's name as a keyboard prints it ("Space", "E", "Left Arrow"), for the screens that show bindings.
const char* KeyCodeName(KeyCode key);

// Everything the feeders set, as plain values: what a recorder keeps of a
// frame and a replay puts back. The edges (down this frame, up this frame)
// follow from it as they do from live input.
struct InputState {
    std::vector<Touch> touches;
    bool touchSupported = false;
    Vector2 mouse;
    Vector2 scroll;
    std::array<bool, 3> mouseButtons{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keys{};
    Vector3 acceleration{0, 0, -1};
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> axes;    // name, source
    std::map<std::string, std::map<std::string, bool, std::less<>>, std::less<>> buttons;  // name, source
};

class Input {
public:
    // Touches.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();

    // Mouse (position in pixels, origin bottom-left, as screen points are).
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();

    // Keys.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();

    // Tilt: device acceleration in g, x to the right, y up the screen.
    static Vector3 acceleration();

    // Named virtual axes (-1..1) and buttons.
    static float GetAxis(std::string_view name);
    // The axis as every other source has it: for a feeder that also reads the axis it feeds.
    static float GetAxisExcept(std::string_view name, std::string_view ownSource);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // ---- Feeding the state (backends, the autopilot, tests).
    static void SetTouches(std::vector<Touch> touches);
    static void SetMousePosition(Vector2 p);
    static void SetMouseButton(int button, bool down);
    static void SetMouseScroll(Vector2 delta);
    static void SetKey(KeyCode key, bool down);
    static void SetAcceleration(Vector3 a);
    static void SetTouchSupported(bool on);
    // Virtual axes: several sources may feed one axis; the one farthest from 0 wins.
    static void SetAxis(std::string_view name, float value, std::string_view source = "default");
    static void SetButton(std::string_view name, bool down, std::string_view source = "default");
    // Mapping keys onto axes and buttons, as the desktop and the headless runner set up.
    static void MapAxisKeys(std::string_view axis, KeyCode negative, KeyCode positive);
    static void MapButtonKey(std::string_view button, KeyCode key);
    // Every key mapped onto the button lets go of it (a rebinding maps the new ones after).
    static void UnmapButtonKeys(std::string_view button);
    // The keys mapped onto a button, in the order they were mapped.
    static std::vector<KeyCode> ButtonKeys(std::string_view button);

    // The fed state as it stands, and putting one back (recording and replaying input).
    static InputState CaptureState();
    static void RestoreState(const InputState& state);

    static void BeginFrame();  // the world calls these around each frame
    static void EndFrame();
    static void Reset();  // every key up, no touches, no axes (tests)
};

}  // namespace fc
