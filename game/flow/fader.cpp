#include "game/flow/fader.h"

#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace firecity {

void fader::SetImageColor(fc::Color c) {
    if (auto* image = GetComponent<fc::Image>()) image->color = c;
}

void fader::Awake() {
    t = 0;
    if (auto* image = GetComponent<fc::Image>()) cimg = image->color;
    SetImageColor({1, 1, 1, 0});
}

void fader::StartFade() {
    SetImageColor({1, 1, 1, intensity});
    t = intensity;
    coloroffade = {1, 1, 1, intensity};
    on = true;
}

void fader::StartFadeGreen() {
    SetImageColor({1, 1, 1, intensity});
    t = intensity;
    coloroffade = {0, 0.85f, 0, intensity};
    on = true;
}

void fader::Update() {
    if (!on) return;
    t -= fc::Time::deltaTime() * speed;
    SetImageColor(coloroffade);
    if (t < 0) {
        t = 0;
        SetImageColor({1, 1, 1, 0});
        on = false;
    }
}

}  // namespace firecity
