#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

// A coloured flash over the HUD when the player is hit (white) or healed (green).
class fader : public fc::Component {
public:
    bool on = false;
    float intensity = 0.5f;
    float speed = 1;
    fc::Color coloroffade;
    float t = 0;
    fc::Color cimg;

    void Awake() override;
    void Update() override;
    void StartFade();
    void StartFadeGreen();

private:
    void SetImageColor(fc::Color c);
};

}  // namespace firecity
