#pragma once
// Scene-wide look: sky, ambient light and fog. Content sets these when it
// builds a scene; everything returns to the defaults on a statics reset.
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace fc {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    // A sky material (Material::CreateSky): color is the zenith, horizonColor the horizon. Null: no sky.
    static MaterialPtr skybox;
    static Color ambientLight;
    static float ambientIntensity;
    static bool fog;
    static Color fogColor;
    static FogMode fogMode;
    static float fogDensity;
    static float fogStartDistance;
    static float fogEndDistance;
    // Share of the window's resolution the 3D view is drawn at (0.25..1): a slow machine draws fewer pixels.
    static float renderScale;

    static void Reset();
};

}  // namespace fc
