#include "engine/render/texture_scroll.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace fc {

void TextureScroll::Update() {
    auto* renderer = GetComponent<Renderer>();
    if (renderer == nullptr) return;
    const MaterialPtr& m = renderer->material();
    Vector2 o = m->mainTextureOffset + speed * Time::deltaTime();
    // Whole repeats change nothing; keeping the offset small keeps it precise.
    o.x -= std::floor(o.x);
    o.y -= std::floor(o.y);
    m->mainTextureOffset = o;
}

}  // namespace fc
