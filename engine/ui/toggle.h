#pragma once
// An on/off switch. A click flips it; its graphic (the checkmark) shows while on.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace fc {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // shown while on
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void ShowGraphic() const;
    bool isOn_ = true;
};

}  // namespace fc
