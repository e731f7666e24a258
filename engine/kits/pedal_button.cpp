#include "engine/kits/pedal_button.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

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

void PedalButton::OnEnable() {
    // Only the presses that still hold while it was away count.
    if (World::Exists()) {
        const EventSystem* events = World::Get().FindSystem<EventSystem>();
        std::erase_if(pointers_,
                      [this, events](int id) { return events == nullptr || !events->IsPressing(id, gameObject()); });
    } else {
        pointers_.clear();
    }
    Apply();
}

void PedalButton::OnDisable() {
    Selectable::OnDisable();
    // A hold in code ends with the pedal; a pointer may still be down when it shows again.
    held_ = false;
    Apply();
}

}  // namespace fc
