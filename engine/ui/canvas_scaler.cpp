#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace fc {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float kx = screen.x / referenceResolution.x;
    const float ky = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(kx, ky);
        case ScreenMatchMode::Shrink:
            return std::max(kx, ky);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Averaging in log space makes a screen twice as wide and half as high
    // come out at 1 for a match of 0.5, as a linear average would not.
    const float logAverage = Mathf::LerpUnclamped(std::log2(kx), std::log2(ky), Mathf::Clamp01(matchWidthOrHeight));
    return std::exp2(logAverage);
}

}  // namespace fc
