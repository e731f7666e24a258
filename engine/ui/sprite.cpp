/*
 * Builds shared sprites from a shape, a drawing or a texture, and names the shapes. Each Create
 * sets only its own kind of picture and leaves the other fields at their defaults.
 */
#include "engine/ui/sprite.h"

#include <array>

namespace fc {

const char* SpriteShapeName(SpriteShape shape) {
    // Must keep the order of SpriteShape, whose value is the index; one past the end gives "?".
    static constexpr std::array<const char*, 11> kNames = {"Rect",  "RoundedRect", "Circle", "Ring",  "Star", "Lock",
                                                           "Arrow", "Triangle",    "Cross",  "Heart", "Pause"};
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

SpritePtr Sprite::Create(std::string name, std::vector<SpriteMark> drawing, Color tint) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->drawing = std::move(drawing);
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
