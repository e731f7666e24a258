#pragma once
// How a burning building reads from across town, beyond the firebar's own
// flames: a light on the street that flickers like fire, and the fire's
// strength shown over the site while it is sprayed.
//
//   glow->AddComponent<FireGlow>();                   // on an object with a Light
//   auto* meter = firehealth->AddComponent<FireMeter>();
//   meter->fire = bar; meter->hud = hudCanvas;       // firebar shows and hides firehealth
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {
class Image;
class Light;
}  // namespace fc

namespace firecity {
class firebar;
}

namespace firecity::content {

// Varies the Light on its object around baseIntensity, as flames do: a few
// slow and quick waves, each glow on its own phase. No random draws, so the
// game's sequence is untouched.
class FireGlow : public fc::Component {
public:
    float baseIntensity = 3.0f;
    float amount = 0.35f;  // share of the base it swings by

    void Start() override;
    void Update() override;

private:
    float t_ = 0.0f;
};

// The fire's strength as a bar with a frame and a flame over the burning site
// on screen, while its object (the firebar's firehealth) is shown. It sits over
// the site's point `above`, kept inside the screen, and empties as the fire
// weakens.
class FireMeter : public fc::Component {
public:
    fc::Ref<firebar> fire;
    fc::Ref<fc::GameObject> hud;  // the canvas it draws on
    fc::Vector3 above{0, 5, 1};   // the point it hangs over, local to the site

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Build();
    fc::Ref<fc::GameObject> group_;
    fc::Ref<fc::GameObject> fill_;
};

}  // namespace firecity::content
