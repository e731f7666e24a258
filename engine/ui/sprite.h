#pragma once
// A sprite: a shared picture an Image shows. With no texture, its shape is
// what the backend draws, so the game needs no image files.
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace fc {

enum class SpriteShape {
    Rect,
    RoundedRect,
    Circle,
    Ring,
    Star,
    Lock,
    Arrow,
    Triangle,
    Cross,
    Heart,
    Joystick,
    Bullet,
    Gun,
    Pistol,
    Rifle,
    Shotgun,
    Grenade,
    Fire,
    Water,
    Blip,
    Steering,
    Pause  // two upright bars
};

const char* SpriteShapeName(SpriteShape shape);

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
public:
    std::string name;
    TexturePtr texture;  // optional; drawn instead of the shape when set
    SpriteShape shape = SpriteShape::Rect;
    // The shape's own colour, as a texture's pixels would be: the Image's colour multiplies it.
    Color tint = Color::white();

    static SpritePtr Create(std::string name, SpriteShape shape, Color tint = Color::white());
    static SpritePtr Create(std::string name, TexturePtr texture);
};

}  // namespace fc
