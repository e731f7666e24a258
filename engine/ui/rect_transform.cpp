#include "engine/ui/rect_transform.h"

#include "engine/platform/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"

namespace fc {
namespace {

// The screen itself, for elements with no canvas above them.
RectTransform::Placement ScreenPlacement() {
    RectTransform::Placement p;
    p.local = Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return p;
}

float SafeDiv(float a, float b) {
    return std::fabs(b) > 1e-6f ? a / b : 0.0f;
}

}  // namespace

Vector2 RectTransform::Placement::ToLocal(Vector2 s) const {
    return {SafeDiv(s.x - origin.x, scale.x), SafeDiv(s.y - origin.y, scale.y)};
}

Rect RectTransform::Placement::ToScreen(const Rect& r) const {
    const Vector2 a = ToScreen(Vector2{r.x, r.y});
    const Vector2 b = ToScreen(Vector2{r.xMax(), r.yMax()});
    // A negative scale mirrors the rect; keep width and height positive.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    const Rect& p = parent.local;
    const Vector2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vector2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    const Vector2 size = hi - lo + sizeDelta;
    const Vector2 pivotInParent{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                                lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    const Vector3 s = transform().localScale();
    Placement out;
    out.local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    out.origin = parent.ToScreen(pivotInParent);
    out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return out;
}

const RectTransform* RectTransform::ParentRect() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent())
        if (const auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

RectTransform::Placement RectTransform::ParentPlacement() const {
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->placement() : ScreenPlacement();
}

RectTransform::Placement RectTransform::placement() const {
    if (const Canvas* c = GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) return c->RootPlacement();
    return PlaceIn(ParentPlacement());
}

void RectTransform::setScreenPosition(Vector2 p) {
    if (const Canvas* c = GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) return;  // the canvas drives it
    const Placement parent = ParentPlacement();
    // Where the pivot sits with no offset; the offset is what is left over.
    anchoredPosition = {0.0f, 0.0f};
    const Vector2 zero = PlaceIn(parent).origin;
    anchoredPosition = {SafeDiv(p.x - zero.x, parent.scale.x), SafeDiv(p.y - zero.y, parent.scale.y)};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect p = ParentPlacement().local;
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - p.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - p.height * (anchorMax.y - anchorMin.y);
}

Canvas* RectTransform::canvas() const {
    return GetComponentInParent<Canvas>();
}

RectTransform& RectTransform::Of(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

}  // namespace fc
