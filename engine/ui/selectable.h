#pragma once
// Base of the controls a pointer can operate. It follows the pointer into
// its states so the backend can tint the target graphic.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/event_system.h"

namespace fc {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic on the same object unless set
    ColorBlock colors;

    // Interactable and on an active object with this component enabled.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    // The tint the backend multiplies into the target graphic's colour.
    Color currentTint() const;

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace fc
