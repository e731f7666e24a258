#include "game/flow/controls_layout.h"

#include <algorithm>

#include "engine/platform/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_options.h"

namespace firecity {
namespace {

fc::Vector2 MirrorX(fc::Vector2 v) {
    return {1.0f - v.x, v.y};
}

// How far a control grown past the screen's edge must move back in, in its own position's units.
fc::Vector2 OntoScreen(fc::RectTransform& r) {
    const fc::Rect box = r.screenRect();
    const fc::Vector2 scale = r.placement().scale;
    if (scale.x == 0 || scale.y == 0) return {};
    const float w = static_cast<float>(fc::Screen::width()), h = static_cast<float>(fc::Screen::height());
    float dx = 0, dy = 0;
    if (box.x < 0) dx = -box.x;
    if (box.xMax() > w) dx = w - box.xMax();
    if (box.y < 0) dy = -box.y;
    if (box.yMax() > h) dy = h - box.yMax();
    // The parent's scale: the control's own scale does not move its pivot.
    const fc::Vector3 own = r.transform().localScale();
    const float px = own.x != 0 ? scale.x / own.x : scale.x, py = own.y != 0 ? scale.y / own.y : scale.y;
    return {dx / px, dy / py};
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

void ControlsLayout::Follow() {
    if (listener_ != 0) return;
    listener_ = Options::Listen([this](const GameOptions& o) { Apply(o.controlsScale, o.leftHanded); });
}

void ControlsLayout::Start() {
    started_ = true;
    Follow();
}

void ControlsLayout::OnEnable() {
    if (started_) Follow();
}

void ControlsLayout::OnDisable() {
    Options::Unlisten(listener_);
    listener_ = 0;
}

void ControlsLayout::Apply(float scale, bool mirrored) {
    // The scene's own layout is the right-handed one at size 1; every change starts again from it.
    Remember();
    const auto laidOf = [this](const fc::Ref<fc::GameObject>& go) -> const Laid* {
        for (const Laid& l : laid_)
            if (l.control == go) return &l;
        return nullptr;
    };
    std::vector<std::pair<const Laid*, fc::Vector2>> moved;  // each control and the nudge that kept it on screen
    for (const Laid& l : laid_) {
        if (!l.control) continue;
        fc::RectTransform& r = fc::RectTransform::Of(*l.control);
        r.anchorMin = mirrored ? MirrorX(l.anchorMax) : l.anchorMin;
        r.anchorMax = mirrored ? MirrorX(l.anchorMin) : l.anchorMax;
        r.pivot = mirrored ? MirrorX(l.pivot) : l.pivot;
        // The gaps grow with the controls, so grown neighbours do not overlap.
        fc::Vector2 p = l.position * scale;
        // A pair that reads left to right (the steering arrows) keeps its order on the other side.
        for (const auto& [a, b] : keepOrder) {
            const fc::Ref<fc::GameObject>& other =
                l.control == a ? b : (l.control == b ? a : fc::Ref<fc::GameObject>());
            if (const Laid* o = mirrored && other ? laidOf(other) : nullptr) p = o->position * scale;
        }
        r.anchoredPosition = mirrored ? fc::Vector2{-p.x, p.y} : p;
        l.control->transform().setLocalScale(l.scale * scale);
        moved.emplace_back(&l, fc::Vector2{});
    }
    for (auto& [l, nudge] : moved) {
        const fc::Ref<fc::GameObject>* leader = nullptr;
        for (const auto& [follower, lead] : together)
            if (follower == l->control) leader = &lead;
        if (leader != nullptr) continue;  // moved with its leader below
        fc::RectTransform& r = fc::RectTransform::Of(*l->control);
        nudge = OntoScreen(r);
        r.anchoredPosition += nudge;
    }
    for (const auto& [follower, lead] : together) {
        if (!follower || !lead) continue;
        for (const auto& [l, nudge] : moved)
            if (l->control == lead) fc::RectTransform::Of(*follower).anchoredPosition += nudge;
    }
}

}  // namespace firecity
