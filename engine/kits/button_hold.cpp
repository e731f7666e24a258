/*
 * Compares the polled button with sent_ each frame; an early return leaves sent_ alone, so a
 * difference is delivered later.
 */
#include "engine/kits/button_hold.h"

#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace fc {

void ButtonHold::Update() {
    if (buttonName.empty() || Canvas::DisabledAbove(transform())) return;
    const bool now = Input::GetButton(buttonName);
    if (now == sent_) return;
    sent_ = now;
    if (onHold) onHold(now);
}

}  // namespace fc
