#include "engine/ui/sprite.h"

#include <array>

namespace fc {

const char* SpriteShapeName(SpriteShape shape) {
    static constexpr std::array<const char*, 22> kNames = {
        "Rect",    "RoundedRect", "Circle",   "Ring",   "Star",     "Lock",   "Arrow", "Triangle",
        "Cross",   "Heart",       "Joystick", "Bullet", "Gun",      "Pistol", "Rifle", "Shotgun",
        "Grenade", "Fire",        "Water",    "Blip",   "Steering", "Pause"};
    const auto i = static_cast<size_t>(shape);
    return i < kNames.size() ? kNames[i] : "?";
}

SpritePtr Sprite::Create(std::string name, SpriteShape shape, Color tint) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = shape;
    s->tint = tint;
    return s;
}

SpritePtr Sprite::Create(std::string name, TexturePtr texture) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    return s;
}

}  // namespace fc
