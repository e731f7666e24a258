#pragma once
// Base of everything a canvas draws. Draw order is hierarchy order under the
// canvas: parents before children, later siblings on top.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // pointer events can hit it
    // Multiplies the colour's alpha when drawn; a toggle fades its checkmark with it.
    float renderAlpha = 1.0f;

    // The element's layout, added on first use if the object has none.
    RectTransform& rectTransform() const;
    Rect screenRect() const;
    // The nearest canvas above (or on) the element.
    Canvas* canvas() const;

    void Awake() override;
};

}  // namespace fc
