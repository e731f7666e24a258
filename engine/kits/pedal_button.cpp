#include "engine/kits/pedal_button.h"

#include <algorithm>

#include "engine/input/input.h"

namespace fc {

std::string PedalButton::Source() const {
    return "PedalButton#" + std::to_string(GetInstanceID());
}

void PedalButton::Apply() {
    const bool on = pressed() && IsInteractable();
    if (on == applied_) return;
    applied_ = on;
    const std::string source = Source();
    if (!axisName.empty()) Input::SetAxis(axisName, on ? Mathf::Clamp(pressedValue, -1.0f, 1.0f) : 0.0f, source);
    if (!buttonName.empty()) Input::SetButton(buttonName, on, source);
}

void PedalButton::SetHeld(bool on) {
    held_ = on;
    Apply();
}

void PedalButton::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    if (std::find(pointers_.begin(), pointers_.end(), eventData.pointerId) == pointers_.end())
        pointers_.push_back(eventData.pointerId);
    Apply();
}

void PedalButton::OnPointerUp(PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    std::erase(pointers_, eventData.pointerId);
    Apply();
}

void PedalButton::Update() {
    // A pedal made not interactable while held lets go at once.
    if (!interactable && pressed()) {
        pointers_.clear();
        held_ = false;
    }
    Apply();
}

void PedalButton::OnDisable() {
    Selectable::OnDisable();
    pointers_.clear();
    held_ = false;
    Apply();
}

}  // namespace fc
