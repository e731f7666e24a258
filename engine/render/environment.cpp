/*
 * Copies its ambient, fog and sun values into the global render settings and onto the brightest
 * directional light when the component awakes.
 */
#include "engine/render/environment.h"

#include "engine/render/light.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace fc {

void Environment::Awake() {
    Apply();
}

void Environment::Apply() const {
    RenderSettings::ambientLight = ambient;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = fogStart;
    RenderSettings::fogEndDistance = fogEnd;
    Light* sun = nullptr;
    // The strict comparison keeps the first light found among equals; intensities 0.5 and 1.2
    // select the second.
    for (Light* light : World::Get().FindObjectsOfType<Light>())
        if (light->type == LightType::Directional && (sun == nullptr || light->intensity > sun->intensity)) sun = light;
    // Ambient and fog are already set by now, so they apply without a sun.
    if (sun == nullptr) return;
    sun->color = sunColor;
    sun->intensity = sunIntensity;
    sun->transform().setRotation(Quaternion::Euler(sunEuler.x, sunEuler.y, sunEuler.z));
}

}  // namespace fc
