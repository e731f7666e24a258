#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

// A coloured flash over the HUD when the player is hit (red) or healed (green). It starts at
// `intensity` and fades out over intensity / speed seconds, so it tells without blinding; on an
// image that is clear in the middle (a vignette) it shows at the edges only.
//
//   flash->AddComponent<fader>();                  // on a full-screen image
//   FindObjectOfType<fader>()->StartFade();         // a hit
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
    void StartFade();       // a hit: red
    void StartFadeGreen();  // a health pack: green

    static constexpr fc::Color kHit{0.85f, 0.05f, 0.05f, 1};
    static constexpr fc::Color kHeal{0, 0.85f, 0, 1};

private:
    void SetImageColor(fc::Color c);
};

}  // namespace firecity
