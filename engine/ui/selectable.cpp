/*
 * Turns pointer events into a control's state and that state into a tint. The handlers only set
 * two flags; currentSelectionState weighs them against IsInteractable when asked, and currentTint
 * picks its colour from the answer.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace fc {

SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority. A press dragged off the control reads as Normal, and as Pressed
    // again if the pointer returns still held.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTint() const {
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier scales alpha too, and the result isn't clamped here.
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::Awake() {
    RectTransform::Of(gameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Otherwise a press held at this moment could still show when the control is enabled again.
    pointerDown_ = false;
    pointerInside_ = false;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

}  // namespace fc
