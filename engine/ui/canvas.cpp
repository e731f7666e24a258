/*
 * Flattens a canvas's object tree into a list of graphics, each with its screen rect and final
 * colour, and works out the scale and placement the tree starts from. Canvases register with the
 * EventSystem while enabled; RootCanvasesInDrawOrder filters and sorts that register. The event
 * system then calls CollectDrawList on the screen-space roots and reads the items backwards, so
 * the order Walk appends them in decides both what covers what and what a pointer hits.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/platform/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace fc {
namespace {

// Only a Selectable on the graphic's own object can tint it, and the first active one that targets
// it wins. Alphas multiply: 0.8 with a tint of 0.5 and a renderAlpha of 0.5 gives 0.2.
Color DrawColor(const Graphic& g) {
    Color c = g.color;
    for (const auto& comp : g.gameObject().components()) {
        if (!IsA<Selectable>(*comp)) continue;
        const auto* s = static_cast<const Selectable*>(comp.get());
        if (s->targetGraphic.get() != &g || !s->isActiveAndEnabled()) continue;
        const Color t = s->currentTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
        break;
    }
    c.a *= g.renderAlpha;
    return c;
}

// Appends an object's own graphics before descending, so children cover their parent and later
// siblings cover earlier ones.
void Walk(const GameObject& go, const RectTransform::Placement& placement, const Canvas& root,
          std::vector<UiDrawItem>& out) {
    if (!go.activeInHierarchy()) return;
    // A disabled nested canvas drops its whole subtree. The root is exempt because CollectDrawList
    // has already checked it.
    if (const auto* nested = go.GetComponent<Canvas>(); nested != nullptr && nested != &root && !nested->enabled())
        return;
    for (const auto& c : go.components()) {
        if (!IsA<Graphic>(*c)) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (g->enabled() && !g->destroyRequested())
            out.push_back({g, placement.screen(), DrawColor(*g), placement.rotation, placement.origin,
                           placement.unturnedScreen()});
    }
    for (const Transform* child : go.transform().children()) {
        const GameObject& cgo = child->gameObject();
        const auto* rt = cgo.GetComponent<RectTransform>();
        // An object without a RectTransform passes its parent's rect on.
        Walk(cgo, rt != nullptr ? rt->PlaceIn(placement) : placement, root, out);
    }
}

}  // namespace

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled())
        return scaler->ComputeScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    return scaleFactor_;
}

// Disabled canvases above count too, so a canvas beneath one does not become a root of its own.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>() != nullptr) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Each canvas found replaces the last, leaving the outermost.
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform::Placement Canvas::RootPlacement() const {
    const auto* rt = GetComponent<RectTransform>();
    const Vector2 pivot = rt != nullptr ? rt->pivot : Vector2{0.5f, 0.5f};
    RectTransform::Placement p;
    if (renderMode == RenderMode::WorldSpace) {
        // Sized by hand, placed where the object stands (world units).
        const Vector2 size = rt != nullptr ? rt->sizeDelta : Vector2{100.0f, 100.0f};
        const Vector3 pos = transform().position();
        const Vector3 scale = transform().lossyScale();
        p.local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
        p.origin = {pos.x, pos.y};
        p.scale = {scale.x, scale.y};
        return p;
    }
    // The floor keeps the division below finite. At scale 2 on a 1600x1200 screen with a centred
    // pivot, size is 800x600, local starts at (-400, -300) and origin is (800, 600).
    const float s = std::max(scaleFactor(), 1e-4f);
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Vector2 size = screen / s;
    p.local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    // The origin is in screen pixels, so it takes the unscaled screen size, unlike local.
    p.origin = {pivot.x * screen.x, pivot.y * screen.y};
    p.scale = {s, s};
    return p;
}

void Canvas::CollectDrawList(std::vector<UiDrawItem>& out) const {
    if (!isActiveAndEnabled()) return;
    const auto* rt = GetComponent<RectTransform>();
    Walk(gameObject(), rt != nullptr ? rt->placement() : RootPlacement(), *this, out);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    if (!World::Exists()) return roots;
    const EventSystem* events = World::Get().FindSystem<EventSystem>();
    if (events == nullptr) return roots;
    for (Canvas* c : events->canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();  // the newer canvas on top
    });
    return roots;
}

// Starts at the object itself and tests only the canvas's enabled flag, not whether its object is
// active.
bool Canvas::DisabledAbove(const Transform& t) {
    for (const Transform* at = &t; at != nullptr; at = at->parent())
        if (const Canvas* c = at->gameObject().GetComponent<Canvas>(); c != nullptr && !c->enabled()) return true;
    return false;
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    EventSystem::current();
}

void Canvas::OnEnable() {
    EventSystem::current().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // Unlike current(), FindSystem can return null, so disabling does not create an event system
    // just to leave it.
    if (auto* events = World::Get().FindSystem<EventSystem>()) events->RemoveCanvas(*this);
}

}  // namespace fc
