#pragma once
// Turns SDL events into the engine's input model. The tilt is fed from the
// steering axis (arrows, WASD, a pad's stick), a desktop having no accelerometer. Events are collected
// between frames; BeginFrame hands the frame's state to fc::Input. The mouse
// is both the mouse and the first touch (finger 0) while its left button is
// held; SDL touch fingers become further touches. A press and release that
// both fall between two frames still show as down for one frame, so quick
// taps and clicks are never lost. Only what changed is written, so scripted
// input (the UI driver, the autopilot) is left alone while the player is idle.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/input/input_bindings.h"

namespace fc {

class SdlInput {
public:
    static constexpr int kMouseFinger = 0;

    // Follows these bindings from now on (the game supplies them): key pairs
    // and keys without a source go to the input model's own mapping at once;
    // key pairs with a source and the pad's controls are fed each frame.
    //
    // While fc::Cursor asks for it the mouse is captured: hidden, its motion
    // fed to "Mouse X"/"Mouse Y", its clicks no touches on the UI.
    void SetBindings(InputBindings bindings);
    static std::optional<KeyCode> TranslateKey(SDL_Keycode key);

    // Window size in points and drawable size in pixels: SDL reports the mouse
    // in points, the engine wants pixels from the bottom-left corner.
    void SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    void HandleEvent(const SDL_Event& event);
    void BeginFrame();
    // Everything up, every finger lifted (the window lost focus).
    void ReleaseAll();

    Vector2 ToPixels(float windowX, float windowY) const;

private:
    // A held input that a quick press and release inside one frame still shows.
    struct Latch {
        bool down = false;
        bool pressedSinceFrame = false;
        bool reported = false;
        void Set(bool on) {
            if (on && !down) pressedSinceFrame = true;
            down = on;
        }
        // The state for this frame; true when it differs from the last frame's.
        bool Take() {
            const bool now = down || pressedSinceFrame;
            pressedSinceFrame = false;
            const bool changed = now != reported;
            reported = now;
            return changed;
        }
    };
    struct Contact {
        int fingerId = 0;
        Vector2 position;
        Vector2 reportedPosition;
        bool reported = false;  // Began has been handed out
        bool released = false;  // the finger or button went up
        bool canceled = false;
    };

    void Press(int fingerId, Vector2 at);
    void Move(int fingerId, Vector2 to);
    void Release(int fingerId, Vector2 at, bool canceled = false);
    Contact* FindContact(int fingerId);
    int FingerFor(SDL_FingerID id, bool create);
    void SetPadAxis(const std::string& axis, const std::string& source, float value);
    void SetPadButton(const std::string& button, bool down);
    // A pad control moved to value: the axes and buttons bound to it follow.
    void PadMoved(PadControl control, float value);
    void ApplyCursor();

    int windowWidth_ = 1280, windowHeight_ = 720;
    int drawableWidth_ = 1280, drawableHeight_ = 720;

    std::array<Latch, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::array<Latch, 3> mouseButtons_{};
    std::optional<Vector2> mouseMoved_;
    Vector2 scroll_;
    std::vector<Contact> contacts_;  // the mouse first, then fingers in press order
    bool touchesShown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::map<std::string, Latch> padButtons_;
    // Axis values by (axis, source), written at the next frame.
    std::map<std::pair<std::string, std::string>, float> pendingAxes_;
    InputBindings bindings_;
    std::vector<float> keyAxisValues_;  // last value fed for each sourced key axis
    bool captured_ = false;
    Vector2 look_;  // captured motion since the last frame, pixels, y up
};

}  // namespace fc
