/*
 * Turns a left click on an interactable button into onClick.
 */
#include "engine/ui/button.h"

namespace fc {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace fc
