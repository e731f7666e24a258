#pragma once
// A scene's light and air, set by the level it belongs to: on Awake it sets
// the fog and the ambient light, and gives the scene's sun (its brightest
// directional light) a colour, a strength and a place in the sky. A level
// that carries one looks the same whichever scene spawns it.
#include "engine/core/math.h"
#include "engine/render/render_settings.h"
#include "engine/scene/component.h"

namespace fc {

class Environment : public Component {
public:
    Color sunColor{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 1.0f;
    Vector3 sunEuler{50, -30, 0};  // the sun's rotation: 90 straight down, near 0 at the horizon
    Color ambient{0.212f, 0.227f, 0.259f, 1};
    bool fog = true;
    Color fogColor{0.8f, 0.85f, 0.9f, 1};
    float fogStart = 120.0f;
    float fogEnd = 420.0f;

    void Awake() override;
    // Sets everything again (after the sun has been made, say).
    void Apply() const;
};

}  // namespace fc
