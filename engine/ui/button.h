#pragma once
// A push button: a press and a release over it raise onClick. A button that
// is not interactable still takes the click, so nothing behind it gets it.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace fc {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace fc
