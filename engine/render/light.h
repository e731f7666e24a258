#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A light the backend shades with: the sun, street lamps, brake lamps.
class Light : public Component {
public:
    Light() = default;
    explicit Light(LightType t) : type(t) {}

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights
    float spotAngle = 30.0f;  // full cone angle, degrees
    LightShadows shadows = LightShadows::None;
};

}  // namespace fc
