#include "game/firetruck/button.h"

#include <cmath>

#include "engine/core/time.h"
#include "game/flow/ui.h"

namespace firecity {

namespace {
constexpr float kDepth = 0.15f;                   // the dip reaches 85 % of the rest scale
constexpr float kRate = 20.0f;                    // phase speed, radians per second
constexpr float kQuarter = fc::Mathf::PI / 2.0f;  // each half of the dip is a quarter period
}  // namespace

void Button::Start() {
    replace = transform().localScale();
}

void Button::Update() {
    angle = transform().localScale().x;
    const bool pressed = UI::button.has_value() && *UI::button == gameObject().name();
    if (pressed && e == 0) {
        e = 2;
        t = 0.0f;
    }
    if (e == 2) {
        // Going down: c runs from 1 to 0.85 along |sin t|.
        t += fc::Time::deltaTime() * kRate;
        if (t >= kQuarter) {
            transform().setLocalScale(replace * (1.0f - kDepth));
            e = 1;
            t = 0.0f;
        } else {
            transform().setLocalScale(replace * (1.0f - kDepth * std::fabs(std::sin(t))));
        }
    } else if (e == 1 && !pressed) {
        // Coming up after release: c runs from 0.85 back to 1 along |cos t|.
        t += fc::Time::deltaTime() * kRate;
        if (t >= kQuarter) {
            transform().setLocalScale(replace);
            e = 0;
            t = 0.0f;
        } else {
            transform().setLocalScale(replace * (1.0f - kDepth * std::fabs(std::cos(t))));
        }
    }
    angle = transform().localScale().x;
}

}  // namespace firecity
