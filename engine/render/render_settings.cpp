/*
 * Holds the scene-wide look as static values, and hooks Reset into the statics reset so one run's
 * sky and fog do not reach the next.
 */
#include "engine/render/render_settings.h"

#include "engine/core/statics.h"

namespace fc {

MaterialPtr RenderSettings::skybox;
Color RenderSettings::ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
float RenderSettings::ambientIntensity = 1.0f;
bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;
float RenderSettings::renderScale = 1.0f;

// Repeats the initial values above, so a default changed in one place must be changed in the other
// too.
void RenderSettings::Reset() {
    skybox.reset();
    ambientLight = {0.212f, 0.227f, 0.259f, 1.0f};
    ambientIntensity = 1.0f;
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    renderScale = 1.0f;
}

namespace {
// Exists for its initialiser, which registers the hook during static initialisation.
const bool registered = Statics::OnReset([] { RenderSettings::Reset(); });
}

}  // namespace fc
