#pragma once
// A texture drawn in the element's rect (a render target, a map).
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace fc {

class RawImage : public Graphic {
public:
    TexturePtr texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace fc
