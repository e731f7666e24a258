/*
 * Routes value changes through SetIsOnWithoutNotify, so the flag and the graphic's alpha move
 * together. setIsOn raises the event after both are updated, and setting the value already held
 * does nothing.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace fc {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::ShowGraphic() const {
    if (Graphic* g = graphic.get()) g->renderAlpha = isOn_ ? 1.0f : 0.0f;
}

}  // namespace fc
