/*
 * Builds each icon from a few simple marks laid out in the unit square, y down. The small builders
 * fill in only the fields their kind of mark uses and leave the rest at the defaults; IconDrawing
 * combines the marks, and MakeIcon hands them to a sprite with a name and a tint.
 */
#include "content/icons.h"

namespace firecity::content {
namespace {

using Kind = fc::SpriteMark::Kind;

fc::SpriteMark Box(fc::Vector2 a, fc::Vector2 b, float rounding = 0.0f) {
    fc::SpriteMark m;
    m.kind = Kind::Box;
    m.a = a;
    m.b = b;
    m.rounding = rounding;
    return m;
}

fc::SpriteMark Disc(fc::Vector2 centre, float radius) {
    fc::SpriteMark m;
    m.kind = Kind::Disc;
    m.a = centre;
    m.radius = radius;
    return m;
}

fc::SpriteMark Ring(fc::Vector2 centre, float radius, float width, float minPixels) {
    fc::SpriteMark m;
    m.kind = Kind::Ring;
    m.a = centre;
    m.radius = radius;
    m.width = width;
    m.minPixels = minPixels;
    return m;
}

fc::SpriteMark Triangle(fc::Vector2 a, fc::Vector2 b, fc::Vector2 c) {
    fc::SpriteMark m;
    m.kind = Kind::Triangle;
    m.a = a;
    m.b = b;
    m.c = c;
    return m;
}

fc::SpriteMark Line(fc::Vector2 a, fc::Vector2 b, float width, float minPixels) {
    fc::SpriteMark m;
    m.kind = Kind::Line;
    m.a = a;
    m.b = b;
    m.width = width;
    m.minPixels = minPixels;
    return m;
}

fc::SpriteMark Drop(fc::Vector2 a, fc::Vector2 b) {
    fc::SpriteMark m;
    m.kind = Kind::Drop;
    m.a = a;
    m.b = b;
    return m;
}

}  // namespace

std::vector<fc::SpriteMark> IconDrawing(Icon icon) {
    const fc::Vector2 c{0.5f, 0.5f};
    switch (icon) {
        case Icon::Joystick: {
            // A knob with a darker groove round it.
            fc::SpriteMark groove = Ring(c, 0.35f, 0.03f, 1.0f);
            groove.color = {0.75f, 0.75f, 0.75f, 1};
            return {Disc(c, 0.5f), groove};
        }
        // The disc is as wide as the case, 0.5 - 0.2 = 0.3 to 0.7, so it rounds the shoulder where
        // the tip's triangle begins.
        case Icon::Bullet:
            return {Box({0.3f, 0.35f}, {0.7f, 1.0f}), Disc({0.5f, 0.35f}, 0.2f),
                    Triangle({0.3f, 0.35f}, {0.5f, 0.0f}, {0.7f, 0.35f})};
        // The grip starts at y 0.45, inside the barrel that ends at 0.5, so no gap shows between
        // them.
        case Icon::Pistol:
            return {Box({0.05f, 0.25f}, {0.95f, 0.5f}, 0.05f), Box({0.12f, 0.45f}, {0.38f, 0.9f}, 0.05f)};
        case Icon::Rifle:
            return {Box({0.0f, 0.35f}, {1.0f, 0.52f}), Box({0.0f, 0.35f}, {0.22f, 0.75f}),
                    Box({0.45f, 0.5f}, {0.55f, 0.85f})};
        case Icon::Shotgun:
            return {Box({0.0f, 0.3f}, {1.0f, 0.45f}), Box({0.3f, 0.45f}, {0.85f, 0.58f}),
                    Box({0.0f, 0.3f}, {0.2f, 0.8f})};
        // The body's top is at 0.6 - 0.375 = 0.225, and the neck reaches down to 0.3, so the two
        // overlap.
        case Icon::Grenade:
            return {Disc({0.5f, 0.6f}, 0.375f), Box({0.38f, 0.05f}, {0.62f, 0.3f})};
        case Icon::Fire: {
            // A flame with a yellow heart, whatever colour the flame is.
            fc::SpriteMark heart = Drop({0.28f, 0.35f}, {0.72f, 1.0f});
            heart.color = {1.0f, 0.9f, 0.3f, 0.9f};
            heart.ownColor = true;
            return {Drop({0, 0}, {1, 1}), heart};
        }
        case Icon::Water:
            return {Drop({0, 0}, {1, 1})};
        case Icon::Blip:
            return {Disc(c, 0.5f)};
        // The spokes end on the ring's radius: 0.5 - 0.425 = 0.075 on the left, 0.925 on the right
        // and at the bottom.
        case Icon::Steering:
            return {Ring(c, 0.425f, 0.075f, 2.0f), Disc(c, 0.1f), Line({0.075f, 0.5f}, {0.925f, 0.5f}, 0.06f, 2.0f),
                    Line(c, {0.5f, 0.925f}, 0.06f, 2.0f)};
    }
    // Every icon has a case above; a new one without a case would end here with an empty drawing.
    return {};
}

fc::SpritePtr MakeIcon(const std::string& name, Icon icon, fc::Color tint) {
    return fc::Sprite::Create(name, IconDrawing(icon), tint);
}

}  // namespace firecity::content
