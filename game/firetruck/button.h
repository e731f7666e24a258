#pragma once
// The press animation of a pickable 3D button: while the picker names this
// object the button dips to 85 % of its rest scale, holds there while the
// press lasts, and rises back once it is released.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class Button : public fc::Component {
public:
    int e = 0;           // 0 idle, 2 pressing (going down), 1 pressed and held (coming up after release)
    float t = 0.0f;      // phase of the dip, radians
    float angle = 0.0f;  // current x scale
    fc::Vector3 replace{1.0f, 1.0f, 1.0f};  // rest scale

    void Start() override;
    void Update() override;
};

}  // namespace firecity
