#pragma once
// A keyboard or pad shortcut on an on-screen control: while the control is
// shown, the named virtual button (fed by the bindings, "Pause", "Use")
// presses it in the same frame, before any Update sees the frame. A click
// hotkey fires the button's click when the virtual button goes down; a hold
// hotkey presses the control while the virtual button is held and lets go
// when it is released (a water pad, a pedal); a block hotkey takes the key
// and does nothing (a panel on top that should swallow a shortcut of the
// screen below).
//
//   auto* key = pauseButton->AddComponent<fc::Hotkey>();
//   key->button = "Pause";
//
// A control covered by something that takes clicks (a panel's backdrop) is
// not pressed, as a click would not reach it. When several reachable controls
// answer to the same virtual button in a frame, the one with the highest
// priority takes it; among equals the one made last.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace fc {

class Hotkey : public Component {
public:
    enum class Mode { Click, Hold, Block };

    std::string button;
    Mode mode = Mode::Click;
    int priority = 0;

    bool held() const { return held_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class HotkeySystem;
    void Press();
    void Hold(bool down);
    bool held_ = false;
    long sequence_ = 0;
};

// Runs the shown hotkeys at the start of each frame's Update pass.
class HotkeySystem final : public WorldSystem {
public:
    SystemPhase phase() const override { return SystemPhase::UiEvents; }
    void BeforeUpdate() override;

private:
    friend class Hotkey;
    std::vector<Ref<Hotkey>> shown_;
    long nextSequence_ = 0;
};

}  // namespace fc
