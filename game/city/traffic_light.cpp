/*
 * Counts Timer down and, at zero, flips redLight and repaints the light and lamp. Awake overwrites
 * Timer, so an offset must be set after it.
 */
#include "game/city/traffic_light.h"

#include "engine/core/time.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace firecity {

void TrafficLight::Awake() {
    Show(color0);
    Timer = kFirstRed;
}

void TrafficLight::Update() {
    if (Timer > 0.0f) Timer -= fc::Time::deltaTime();
    // Clamping to exactly zero is what lets the equality test below succeed.
    if (Timer < 0.0f) Timer = 0.0f;
    if (Timer == 0.0f) changeColour();
}

void TrafficLight::changeColour() {
    redLight = !redLight;
    Show(redLight ? color0 : color1);
    Timer = kPhase;
}

void TrafficLight::Show(fc::Color c) const {
    if (auto* light = GetComponent<fc::Light>()) light->color = c;
    if (auto* lamp = GetComponent<fc::Renderer>()) lamp->material()->color = c;
}

}  // namespace firecity
