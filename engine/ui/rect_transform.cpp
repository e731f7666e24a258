/*
 * Works out where a UI element lands on the screen from its anchors, offset, size, scale and turn.
 * placement() climbs through the parent rects to a root canvas, or to the screen if there is none,
 * and PlaceIn applies one level at a time on the way back. No result is stored, so each call walks
 * the chain again. setScreenPosition and SetSizeWithCurrentAnchors solve the same layout
 * backwards.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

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

// A scale close to zero can't be undone; 0 is returned so that a collapsed element gives no
// infinite coordinates.
float SafeDiv(float a, float b) {
    return std::fabs(b) > 1e-6f ? a / b : 0.0f;
}

Vector2 Turn(Vector2 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float a = degrees * Mathf::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Vector2 RectTransform::Placement::ToScreen(Vector2 p) const {
    return origin + Turn({scale.x * p.x, scale.y * p.y}, rotation);
}

Vector2 RectTransform::Placement::ToLocalDelta(Vector2 d) const {
    // Undoes ToScreen in reverse order: the turn comes off first, then the scale.
    const Vector2 u = Turn(d, -rotation);
    return {SafeDiv(u.x, scale.x), SafeDiv(u.y, scale.y)};
}

Vector2 RectTransform::Placement::ToLocal(Vector2 s) const {
    return ToLocalDelta(s - origin);
}

Rect RectTransform::Placement::ToScreen(const Rect& r) const {
    // All four corners are needed, since after a turn any of them can be the outermost.
    const Vector2 corners[4] = {ToScreen(Vector2{r.x, r.y}), ToScreen(Vector2{r.xMax(), r.y}),
                                ToScreen(Vector2{r.x, r.yMax()}), ToScreen(Vector2{r.xMax(), r.yMax()})};
    // A negative scale mirrors the rect; keep width and height positive.
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

Rect RectTransform::Placement::unturnedScreen() const {
    Placement flat = *this;
    flat.rotation = 0.0f;
    return flat.screen();
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    const Rect& p = parent.local;
    const Vector2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vector2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // sizeDelta is added to the span between the anchors: in a parent 400 wide, anchors 0.25 and
    // 0.75 span 200, and a sizeDelta of 20 makes 220.
    const Vector2 size = hi - lo + sizeDelta;
    const Vector2 pivotInParent{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                                lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    const Vector3 s = transform().localScale();
    Placement out;
    // The pivot is the local zero point: width 220 with pivot 0.5 runs from -110 to 110.
    out.local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    out.origin = parent.ToScreen(pivotInParent);
    out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    out.rotation = parent.rotation + transform().localEulerAngles().z;
    return out;
}

const RectTransform* RectTransform::ParentRect() const {
    // Objects without a RectTransform are passed over, so their own scale and turn don't count.
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent())
        if (const auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

RectTransform::Placement RectTransform::ParentPlacement() const {
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->placement() : ScreenPlacement();
}

RectTransform::Placement RectTransform::placement() const {
    // This ends the climb. A canvas that isn't the root is laid out like other elements.
    if (const Canvas* c = GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) return c->RootPlacement();
    return PlaceIn(ParentPlacement());
}

void RectTransform::setScreenPosition(Vector2 p) {
    if (const Canvas* c = GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) return;  // the canvas drives it
    const Placement parent = ParentPlacement();
    // Where the pivot sits with no offset; the offset is what is left over.
    anchoredPosition = {0.0f, 0.0f};
    const Vector2 zero = PlaceIn(parent).origin;
    // The offset is in the parent's units: 30 pixels under an unturned parent of scale 2 become
    // 15.
    anchoredPosition = parent.ToLocalDelta(p - zero);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // Inverts the size sum in PlaceIn: for 220 wide in a parent of 400 with anchors 0.5 apart,
    // sizeDelta.x becomes 220 - 200 = 20.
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
