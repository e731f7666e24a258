/*
 * Flashes an image and fades it out: a start method sets the colour and the countdown t, which
 * Update lowers each frame and writes as the alpha.
 */
#include "game/flow/fader.h"

#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace firecity {

void fader::SetImageColor(fc::Color c) {
    if (auto* image = GetComponent<fc::Image>()) image->color = c;
}

void fader::Awake() {
    t = 0;
    // Saved before the next call clears the image, or the original colour would be lost.
    if (auto* image = GetComponent<fc::Image>()) cimg = image->color;
    SetImageColor({1, 1, 1, 0});
}

void fader::StartFade() {
    coloroffade = {kHit.r, kHit.g, kHit.b, intensity};
    t = intensity;
    SetImageColor(coloroffade);
    on = true;
}

void fader::StartFadeGreen() {
    coloroffade = {kHeal.r, kHeal.g, kHeal.b, intensity};
    t = intensity;
    SetImageColor(coloroffade);
    on = true;
}

void fader::Update() {
    if (!on) return;
    // At speed 1, a frame of 0.1 s takes t from 0.5 to 0.4.
    t -= fc::Time::deltaTime() * speed;
    if (t <= 0) {
        t = 0;
        SetImageColor({1, 1, 1, 0});
        on = false;
        return;
    }
    // The countdown runs from intensity to 0, and the alpha with it.
    SetImageColor({coloroffade.r, coloroffade.g, coloroffade.b, t});
}

}  // namespace firecity
