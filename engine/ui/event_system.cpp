#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace fc {
namespace {

// Calls the handler on every active component of the object that has one.
template <class Handler>
bool Execute(GameObject* go, PointerEventData& data, void (Handler::*fn)(PointerEventData&)) {
    if (go == nullptr) return false;
    // Copy: a handler may add components to its object.
    std::vector<Component*> found;
    for (const auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get()) != nullptr) found.push_back(c.get());
    bool handled = false;
    for (Component* c : found) {
        if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
        (dynamic_cast<Handler*>(c)->*fn)(data);
        handled = true;
    }
    return handled;
}

template <class Handler>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<Handler*>(c.get()) != nullptr && c->isActiveAndEnabled() && !c->destroyRequested())
            return true;
    return false;
}

// The object itself or the nearest parent with an active handler.
template <class Handler>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go != nullptr ? &go->transform() : nullptr; t != nullptr; t = t->parent())
        if (HasHandler<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

template <class Handler>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (Handler::*fn)(PointerEventData&)) {
    GameObject* target = FindHandler<Handler>(go);
    Execute(target, data, fn);
    return target;
}

std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go != nullptr ? &go->transform() : nullptr; t != nullptr; t = t->parent())
        out.push_back(&t->gameObject());
    return out;
}

Vector2 CentreOf(GameObject& go) {
    return RectTransform::Of(go).screenRect().center();
}

}  // namespace

EventSystem& EventSystem::current() {
    return World::Get().System<EventSystem>();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.over;
}

bool EventSystem::IsPressing(int pointerId, const GameObject& go) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down && it->second.data.pointerPress.get() == &go;
}

void EventSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
    targetsDirty_ = true;
}

void EventSystem::RemoveCanvas(const Canvas& canvas) {
    std::erase(canvases_, &canvas);
    targetsDirty_ = true;
}

// ---------------------------------------------------------------- frame

void EventSystem::BeforeUpdate() {
    targetsDirty_ = true;  // the game may have moved things since last frame
    ApplyScripted();
    ReadTouches();  // also when there are none: fingers gone since last frame are cancelled
    if (Input::touchCount() == 0) ReadMouse();
}

void EventSystem::ApplyScripted() {
    std::vector<Touch> touches = Input::touches();
    const auto ours = [&touches] {
        return std::find_if(touches.begin(), touches.end(),
                            [](const Touch& t) { return t.fingerId == kScriptedFinger; });
    };
    bool touchesChanged = false;
    if (scriptedTouchEnded_) {
        // The scripted finger lifted last frame; now it leaves the list.
        if (auto it = ours(); it != touches.end()) touches.erase(it);
        scriptedTouchEnded_ = false;
        touchesChanged = true;
    } else if (scriptedDown_ == ScriptedVia::Touch) {
        // Held between a press and its release, even if a feeder replaced the list.
        if (auto it = ours(); it != touches.end()) {
            it->phase = TouchPhase::Stationary;
            it->deltaPosition = {};
        } else {
            touches.push_back({kScriptedFinger, scriptedPoint_, {}, TouchPhase::Stationary, 1});
        }
        touchesChanged = true;
    }
    if (!scripted_.empty()) {
        const ScriptedStep step = scripted_.front();
        scripted_.erase(scripted_.begin());
        const Vector2 point = step.target ? CentreOf(*step.target) : step.point;
        ScriptedVia via = scriptedDown_;
        // The mouse stands in unless someone is touching the screen; then it is one more finger.
        if (via == ScriptedVia::None) via = touches.empty() ? ScriptedVia::Mouse : ScriptedVia::Touch;
        if (via == ScriptedVia::Mouse) {
            Input::SetMousePosition(point);
            Input::SetMouseButton(0, step.down);
        } else {
            auto it = ours();
            if (it == touches.end()) {
                touches.push_back({kScriptedFinger, point, {}, step.down ? TouchPhase::Began : TouchPhase::Ended, 1});
            } else {
                it->deltaPosition = point - it->position;
                it->position = point;
                it->phase = step.down ? TouchPhase::Moved : TouchPhase::Ended;
            }
            scriptedTouchEnded_ = !step.down;
            touchesChanged = true;
        }
        scriptedPoint_ = point;
        scriptedDown_ = step.down ? via : ScriptedVia::None;
    }
    if (touchesChanged) Input::SetTouches(std::move(touches));
}

void EventSystem::ReadTouches() {
    std::vector<int> seen;
    // Copy: handlers may feed the input model.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        seen.push_back(t.fingerId);
        Pointer& p = pointers_[t.fingerId];
        p.data.pointerId = t.fingerId;
        const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (ending && !p.down) {
            p.over.reset();  // a lifted finger left in the list is over nothing
            continue;
        }
        const bool began = t.phase == TouchPhase::Began && !p.down;
        // A finger held still on the screen (a pedal held down) is a still mouse with its button down:
        // what it presses and drags is settled, and it looks for what is under it only now and then.
        if (p.seen && p.down && !began && !ending && t.position == p.data.position &&
            ++p.stillFrames < kStillMouseFrames) {
            p.data.delta = {};
            continue;
        }
        p.stillFrames = 0;
        Process(p, t.position, began, ending, t.phase == TouchPhase::Canceled);
    }
    // A finger gone without an Ended phase is cancelled: no click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        const bool isTouch = it->first >= 0;
        const bool present = std::find(seen.begin(), seen.end(), it->first) != seen.end();
        if (isTouch && !present) {
            if (it->second.down) Process(it->second, it->second.data.position, false, true, true);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

void EventSystem::ReadMouse() {
    Pointer& p = pointers_[-1];
    p.data.pointerId = -1;
    const Vector3 m = Input::mousePosition();
    const Vector2 at{m.x, m.y};
    const bool held = Input::GetMouseButton(0);
    const bool pressed = Input::GetMouseButtonDown(0) && !p.down;
    const bool released = p.down && !held;
    // A mouse that lies still, with no button on it, hovers what it hovered:
    // finding what is under it means laying out every canvas, so it looks
    // again only now and then, in case the screen changed beneath it.
    if (p.seen && !pressed && !released && !p.down && at == p.data.position && ++p.stillFrames < kStillMouseFrames) {
        p.data.delta = {};
        return;
    }
    p.stillFrames = 0;
    Process(p, at, pressed, released, false);
}

void EventSystem::Process(Pointer& p, Vector2 position, bool pressed, bool released, bool cancel) {
    PointerEventData& d = p.data;
    d.delta = p.seen ? position - d.position : Vector2{};
    d.position = position;
    p.seen = true;
    GameObject* hit = Raycast(position);
    p.over = hit;
    Hover(p, hit);
    if (pressed) Press(p, hit);
    if (p.down && !pressed) Drag(p);
    if (released && p.down) {
        Release(p, Raycast(position), cancel);
        if (d.pointerId >= 0) Hover(p, nullptr);  // a lifted finger hovers nothing
    }
}

void EventSystem::Hover(Pointer& p, GameObject* hit) {
    PointerEventData& d = p.data;
    GameObject* old = d.pointerEnter.get();
    if (old == hit) return;
    const std::vector<GameObject*> oldChain = Chain(old);
    const std::vector<GameObject*> newChain = Chain(hit);
    // Objects both chains share stay entered.
    const auto inOld = [&oldChain](GameObject* g) {
        return std::find(oldChain.begin(), oldChain.end(), g) != oldChain.end();
    };
    const auto inNew = [&newChain](GameObject* g) {
        return std::find(newChain.begin(), newChain.end(), g) != newChain.end();
    };
    for (GameObject* g : oldChain)
        if (!inNew(g)) Execute(g, d, &IPointerExitHandler::OnPointerExit);
    d.pointerEnter = hit;
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!inOld(*it)) Execute(*it, d, &IPointerEnterHandler::OnPointerEnter);
    targetsDirty_ = true;
}

void EventSystem::Press(Pointer& p, GameObject* hit) {
    PointerEventData& d = p.data;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.clickCount = 1;
    d.rawPointerPress = hit;
    p.down = true;
    GameObject* pressed = ExecuteHierarchy(hit, d, &IPointerDownHandler::OnPointerDown);
    // An object that only takes clicks still owns the press.
    if (pressed == nullptr) pressed = FindHandler<IPointerClickHandler>(hit);
    d.pointerPress = pressed;
    d.pointerDrag = FindHandler<IDragHandler>(hit);
    targetsDirty_ = true;
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* dragged = d.pointerDrag.get();
    if (dragged == nullptr || d.delta.sqrMagnitude() <= 0.0f) return;
    if (!d.dragging) {
        if (d.useDragThreshold &&
            (d.position - d.pressPosition).sqrMagnitude() < pixelDragThreshold * pixelDragThreshold)
            return;
        Execute(dragged, d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
        // Dragging something else than what was pressed ends the press without a click.
        if (GameObject* pressed = d.pointerPress.get(); pressed != dragged) {
            Execute(pressed, d, &IPointerUpHandler::OnPointerUp);
            d.eligibleForClick = false;
            d.pointerPress.reset();
            d.rawPointerPress.reset();
        }
    }
    if (GameObject* still = d.pointerDrag.get()) Execute(still, d, &IDragHandler::OnDrag);
    targetsDirty_ = true;
}

void EventSystem::Release(Pointer& p, GameObject* hit, bool cancel) {
    PointerEventData& d = p.data;
    GameObject* pressed = d.pointerPress.get();
    Execute(pressed, d, &IPointerUpHandler::OnPointerUp);
    // A click is a release over the object that took the press.
    if (!cancel && pressed != nullptr && d.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == pressed)
        Execute(pressed, d, &IPointerClickHandler::OnPointerClick);
    if (d.dragging) Execute(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag);
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    p.down = false;
    targetsDirty_ = true;
}

// ---------------------------------------------------------------- raycasts

GameObject* EventSystem::Raycast(Vector2 point) {
    if (targetsDirty_) RebuildTargets();
    for (const Target& t : targets_) {
        GameObject* go = t.object.get();
        if (go != nullptr && go->activeInHierarchy() && t.screenRect.Contains(point)) return go;
    }
    return nullptr;
}

void EventSystem::RebuildTargets() {
    targetsDirty_ = false;
    targets_.clear();
    const std::vector<Canvas*> roots = Canvas::RootCanvasesInDrawOrder();
    std::vector<UiDrawItem>& items = scratch_;
    for (auto c = roots.rbegin(); c != roots.rend(); ++c) {
        // A world-space canvas would need a camera projection to be hit; it only draws.
        if ((*c)->renderMode == RenderMode::WorldSpace) continue;
        items.clear();
        (*c)->CollectDrawList(items);
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->graphic->raycastTarget)
                targets_.push_back({Ref<GameObject>(&it->graphic->gameObject()), it->screenRect});
    }
}

}  // namespace fc
