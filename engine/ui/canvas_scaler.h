#pragma once
// Sets its canvas's scale factor from the screen size, so a layout made for
// the reference resolution fits any screen.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // used by ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height
    float referencePixelsPerUnit = 100.0f;

    // The canvas scale factor on a screen of this size.
    float ComputeScaleFactor(Vector2 screenSize) const;
};

}  // namespace fc
