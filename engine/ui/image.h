#pragma once
// A sprite drawn in the element's rect, tinted by its colour.
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace fc {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    float fillAmount = 1.0f;  // 0..1, drawn clamped
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: 0 bottom, then clockwise
    bool fillClockwise = true;

    // The part of the screen rect a Horizontal or Vertical fill covers
    // (the whole rect for other types).
    Rect filledScreenRect() const;
};

}  // namespace fc
