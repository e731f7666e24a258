#pragma once
// Drives an orthographic camera by touch: one finger pans, two fingers pan,
// rotate about the view axis and pinch-zoom about their midpoint.
#include <array>
#include <optional>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class TouchCamera : public fc::Component {
public:
    // Finger 0 and finger 1 at the last step; empty when there was none.
    std::array<std::optional<fc::Vector2>, 2> oldTouchPositions{};
    fc::Vector2 oldTouchVector{0.0f, 0.0f};
    float oldTouchDistance = 0.0f;

    void Update() override;

private:
    void Pan(fc::Vector2 now, float ortho, float height);
    void Pinch(fc::Vector2 now0, fc::Vector2 now1);
};

}  // namespace firecity
