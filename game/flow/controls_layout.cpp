#include "game/flow/controls_layout.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_options.h"

namespace firecity {
namespace {

fc::Vector2 MirrorX(fc::Vector2 v) {
    return {1.0f - v.x, v.y};
}

}  // namespace

void ControlsLayout::Remember() {
    for (const fc::Ref<fc::GameObject>& go : controls) {
        if (!go) continue;
        const bool known = std::any_of(laid_.begin(), laid_.end(), [&](const Laid& l) { return l.control == go; });
        if (known) continue;
        const fc::RectTransform& r = fc::RectTransform::Of(*go);
        laid_.push_back({go, r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, go->transform().localScale()});
    }
}

void ControlsLayout::OnEnable() {
    listener_ = Options::Listen([this](const GameOptions& o) { Apply(o.controlsScale, o.leftHanded); });
}

void ControlsLayout::OnDisable() {
    Options::Unlisten(listener_);
    listener_ = 0;
}

void ControlsLayout::Apply(float scale, bool mirrored) {
    // The scene's own layout is the right-handed one at size 1; every change starts again from it.
    Remember();
    for (const Laid& l : laid_) {
        if (!l.control) continue;
        fc::RectTransform& r = fc::RectTransform::Of(*l.control);
        r.anchorMin = mirrored ? MirrorX(l.anchorMax) : l.anchorMin;
        r.anchorMax = mirrored ? MirrorX(l.anchorMin) : l.anchorMax;
        r.pivot = mirrored ? MirrorX(l.pivot) : l.pivot;
        // The gap to the screen edge grows with the control, so a larger one does not leave the screen.
        fc::Vector2 p = l.position * scale;
        if (mirrored) p.x = -p.x;
        r.anchoredPosition = p;
        l.control->transform().setLocalScale(l.scale * scale);
    }
}

}  // namespace firecity
