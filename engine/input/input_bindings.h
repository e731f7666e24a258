#pragma once
// Which keys and pad controls feed which virtual axes and buttons: plain
// data the game supplies (content/key_bindings) and the window's input
// backend follows. The engine itself binds nothing.
//
//   InputBindings b;
//   b.keyButtons.push_back({"Jump", KeyCode::Space});
//   b.keyAxes.push_back({"Horizontal", KeyCode::A, KeyCode::D, "wasd"});
//   b.padButtons.push_back({PadControl::A, "Jump"});
//   b.padAxes.push_back({PadControl::LeftStickX, "Horizontal", "pad_stick"});
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace fc {

// A control of a standard game pad, by where it sits.
enum class PadControl {
    LeftStickX,
    LeftStickY,  // up is positive
    RightStickX,
    RightStickY,  // up is positive
    LeftTrigger,  // 0..1
    RightTrigger,
    DpadX,  // -1, 0 or 1
    DpadY,  // up is 1
    A,
    B,
    X,
    Y,
    Start,
    Back,
    LeftShoulder,
    RightShoulder,
};

struct InputBindings {
    // Two keys pulling an axis to -1 and 1. With no source the input model
    // maps them itself (Input::MapAxisKeys: one pair per axis); with a source
    // the backend feeds the axis under that name, beside the other feeders.
    struct KeyAxis {
        std::string axis;
        KeyCode negative = KeyCode::None;
        KeyCode positive = KeyCode::None;
        std::string source;
    };
    struct KeyButton {
        std::string button;
        KeyCode key = KeyCode::None;
    };
    // A stick, trigger or d-pad axis fed into a virtual axis under a source.
    struct PadAxis {
        PadControl control = PadControl::LeftStickX;
        std::string axis;
        std::string source;
    };
    // A pad button, or a trigger pulled past the threshold, holding a virtual button.
    struct PadButton {
        PadControl control = PadControl::A;
        std::string button;
        float threshold = 0.5f;  // for triggers and sticks
    };

    std::vector<KeyAxis> keyAxes;
    std::vector<KeyButton> keyButtons;
    std::vector<PadAxis> padAxes;
    std::vector<PadButton> padButtons;
};

}  // namespace fc
