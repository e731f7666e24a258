#pragma once
// Moves its renderer's texture across the surface at a steady speed (in
// texture repeats per second of scaled time): moving water, a conveyor.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

class TextureScroll : public Component {
public:
    Vector2 speed{0.01f, 0.0f};

    void Update() override;
};

}  // namespace fc
