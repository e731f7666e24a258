/*
 * Forwards pointer down and up to onHold; an empty listener is skipped.
 */
#include "engine/ui/hold_button.h"

namespace fc {

void HoldButton::OnPointerDown(PointerEventData&) {
    if (onHold) onHold(true);
}

void HoldButton::OnPointerUp(PointerEventData&) {
    if (onHold) onHold(false);
}

}  // namespace fc
