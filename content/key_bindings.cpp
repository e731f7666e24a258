#include "content/key_bindings.h"

#include <string>

#include "content/names.h"
#include "engine/input/input.h"

namespace firecity::content {
namespace {

using fc::KeyCode;

struct FixedKey {
    const char* action;
    KeyCode key;
};
// Keys that keep their meaning whatever a player chooses: Escape is also "back" on every menu.
constexpr FixedKey kFixed[] = {{"Pause", KeyCode::Escape}};

}  // namespace

fc::InputBindings GameBindings() {
    using fc::KeyCode;
    using fc::PadControl;
    fc::InputBindings b;
    b.keyAxes = {
        // Driving: the arrows (the input model's own pair) and WASD beside them.
        {"Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, ""},
        {"Vertical", KeyCode::DownArrow, KeyCode::UpArrow, ""},
        {"Horizontal", KeyCode::A, KeyCode::D, "wasd"},
        {"Vertical", KeyCode::S, KeyCode::W, "wasd"},
        // On foot: WASD walks, the arrows aim the nozzle.
        {Axes::WalkX, KeyCode::A, KeyCode::D, ""},
        {Axes::WalkY, KeyCode::S, KeyCode::W, ""},
        {Axes::NozzleX, KeyCode::LeftArrow, KeyCode::RightArrow, ""},
        {Axes::NozzleY, KeyCode::DownArrow, KeyCode::UpArrow, ""},
    };
    b.keyButtons = {
        {Buttons::Water, KeyCode::Space},    // holds the water button
        {Buttons::Use, KeyCode::E},          // GET OUT and GET IN
        {Buttons::Camera, KeyCode::C},       // the next view
        {Buttons::Pause, KeyCode::P},        // pauses, and plays on from the pause panel
        {Buttons::Pause, KeyCode::Escape},   //
        {Buttons::Submit, KeyCode::Return},  // the panel on show: a tutorial's OK, the next mission, a replay
        {"Cancel", KeyCode::Escape},         // back, on every menu
        {"Fire1", KeyCode::LeftControl},
        {"Run", KeyCode::LeftShift},
        {"Reload", KeyCode::R},
        {"Grenade", KeyCode::G},
        {Buttons::Shop, KeyCode::B},
    };
    // 1 to 7 pick the weapons in their slots.
    const KeyCode digits[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                              KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7};
    for (int i = 0; i < 7; ++i) b.keyButtons.push_back({"Weapon" + std::to_string(i + 1), digits[i]});
    b.keyButtons.push_back({"Fire1", KeyCode::Mouse0});

    b.padAxes = {
        // The left stick steers and walks; the right one looks.
        {PadControl::LeftStickX, "Horizontal", "pad_stick"},
        {PadControl::LeftStickX, Axes::WalkX, "pad_stick"},
        {PadControl::LeftStickY, "Vertical", "pad_stick"},
        {PadControl::LeftStickY, Axes::WalkY, "pad_stick"},
        {PadControl::RightStickX, "Mouse X", "pad_look"},
        {PadControl::RightStickY, "Mouse Y", "pad_look"},
        // The right trigger is the gas, the left one the brake.
        {PadControl::RightTrigger, "Vertical", "pad_gas"},
        {PadControl::LeftTrigger, "Brake", "pad"},
        // The d-pad steers and aims the nozzle.
        {PadControl::DpadX, "Horizontal", "pad_dpad"},
        {PadControl::DpadX, Axes::NozzleX, "pad_dpad"},
        {PadControl::DpadY, "Vertical", "pad_dpad"},
        {PadControl::DpadY, Axes::NozzleY, "pad_dpad"},
    };
    b.padButtons = {
        {PadControl::RightTrigger, "Fire1", 0.5f},  // pulled halfway fires
        {PadControl::A, Buttons::Water},
        {PadControl::A, Buttons::Submit},  // the menus: A presses the focused button, B goes back
        {PadControl::B, "Cancel"},
        {PadControl::B, Buttons::Use},
        {PadControl::X, Buttons::Use},
        {PadControl::Y, Buttons::Camera},
        {PadControl::Start, Buttons::Pause},
        {PadControl::Back, Buttons::Pause},
        {PadControl::RightShoulder, "Fire1"},
    };
    return b;
}

const std::vector<BindableAction>& DesktopActions() {
    static const std::vector<BindableAction> actions = {
        {"Water", "WATER (hold)", KeyCode::Space}, {"Use", "GET OUT / GET IN", KeyCode::E},
        {"Camera", "NEXT CAMERA", KeyCode::C},     {"Pause", "PAUSE", KeyCode::P},
        {"Fire1", "FIRE", KeyCode::LeftControl},
    };
    return actions;
}

std::vector<std::string> DesktopActionNames() {
    std::vector<std::string> names;
    for (const BindableAction& a : DesktopActions()) names.push_back(a.action);
    return names;
}

void ApplyKeyBindings(const GameOptions& options) {
    for (const BindableAction& a : DesktopActions()) {
        // Mouse buttons mapped onto an action are not keys a player chose; they stay.
        std::vector<KeyCode> keep;
        for (KeyCode k : fc::Input::ButtonKeys(a.action))
            if (k == KeyCode::Mouse0 || k == KeyCode::Mouse1 || k == KeyCode::Mouse2) keep.push_back(k);
        fc::Input::UnmapButtonKeys(a.action);
        fc::Input::MapButtonKey(a.action, options.KeyFor(a.action, a.defaultKey));
        for (KeyCode k : keep) fc::Input::MapButtonKey(a.action, k);
        for (const FixedKey& f : kFixed)
            if (a.action == f.action) fc::Input::MapButtonKey(a.action, f.key);
    }
}

}  // namespace firecity::content
