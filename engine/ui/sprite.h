#pragma once
// A sprite: a shared picture an Image shows. With no texture, its drawing
// (marks the game lays out: boxes, discs, rings, triangles, lines, drops) or
// else its plain shape is what the backend draws, so the game needs no image
// files. The engine's shapes are plain symbols; the game's own icons are
// drawings content makes (content/icons).
#include <memory>
#include <string>
#include <vector>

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
    Pause  // two upright bars
};

// One mark of a sprite's drawing, in the unit square of the rect it is drawn
// in (x to the right, y down, 0..1). Sizes (radius, width) are fractions of
// the rect's smaller side; a line or ring is never thinner than minPixels.
struct SpriteMark {
    enum class Kind { Box, Disc, Ring, Triangle, Line, Drop };
    Kind kind = Kind::Box;
    Vector2 a, b, c;  // Box and Drop: corners a, b; Disc and Ring: centre a; Triangle: a, b, c; Line: a to b
    float radius = 0.0f;
    float width = 0.0f;  // Ring and Line
    float minPixels = 1.0f;
    float rounding = 0.0f;         // Box corners
    Color color = Color::white();  // multiplies the image's colour...
    bool ownColor = false;         // ...or stands alone
};

const char* SpriteShapeName(SpriteShape shape);

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
public:
    std::string name;
    TexturePtr texture;  // optional; drawn instead of the shape when set
    SpriteShape shape = SpriteShape::Rect;
    std::vector<SpriteMark> drawing;  // drawn in place of the shape when not empty
    // The shape's own colour, as a texture's pixels would be: the Image's colour multiplies it.
    Color tint = Color::white();

    static SpritePtr Create(std::string name, SpriteShape shape, Color tint = Color::white());
    static SpritePtr Create(std::string name, TexturePtr texture);
    static SpritePtr Create(std::string name, std::vector<SpriteMark> drawing, Color tint = Color::white());
};

}  // namespace fc
