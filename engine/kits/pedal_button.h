#pragma once
// On-screen pedal: while a finger (or the mouse) holds it, it holds a value
// on a named virtual axis, and optionally a named virtual button, under its
// own input source; let go, both drop back to 0. It knows nothing of the car:
// the car reads the virtual input, so keys, pedals and the autopilot feed the
// same names and the strongest source wins.
//
// The HUD's pedals for CarController:
//   gas:   axisName "Vertical", pressedValue 1  (throttle in the chosen gear)
//   brake: axisName "Brake",    pressedValue 1  (CarController::brakeAxisName)
// A brake that should also back up when stopped, as the down arrow does, is
// axisName "Vertical" with pressedValue -1.
//
// Hidden while held (a pause hides the dashboard), the pedal lets go of its
// axis but remembers the pointer: shown again with that pointer still down on
// it, it holds again without a new press.
#include <string>
#include <vector>

#include "engine/ui/selectable.h"

namespace fc {

class PedalButton : public Selectable {
public:
    std::string axisName = "Vertical";
    float pressedValue = 1.0f;  // -1..1, held on axisName while pressed
    std::string buttonName;     // held down while pressed, when set

    bool pressed() const { return !pointers_.empty() || held_; }
    float value() const { return pressed() ? pressedValue : 0.0f; }
    // Holds the pedal without a pointer (code, the autopilot).
    void SetHeld(bool on);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    void Apply();
    std::string Source() const;
    std::vector<int> pointers_;  // every pointer on the pedal; it lifts with the last one
    bool held_ = false;
    bool applied_ = false;
};

}  // namespace fc
