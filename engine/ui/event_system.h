#pragma once
// Pointer events for the retained UI. Every frame, before the game's Update,
// the event system reads the input model (each touch by finger id; the mouse
// as pointer -1 when there are no touches), finds the topmost raycast target
// under each pointer and sends the events below to the first object, from the
// one hit up through its parents, that has an active handler for them.
#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace fc {

class GameObject;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, else the finger id
    Vector2 position;    // screen pixels, origin bottom-left
    Vector2 delta;       // movement since last frame
    Vector2 pressPosition;
    Ref<GameObject> pointerPress;     // the object that took the press and may get the click
    Ref<GameObject> rawPointerPress;  // the object hit by the press
    Ref<GameObject> pointerEnter;     // the object the pointer is over
    Ref<GameObject> pointerDrag;      // the object being dragged
    PointerButton button = PointerButton::Left;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // a handler may clear it in OnPointerDown to drag from the first move
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class EventSystem final : public WorldSystem {
public:
    // The world's event system, created on first use (every canvas asks for it).
    static EventSystem& current();

    float pixelDragThreshold = 10.0f;  // pixels a pointer moves before a drag begins

    // True while the pointer is over a raycast target (the mouse is -1).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // True while the pointer is held down on a press this object took (the
    // object may be hidden meanwhile: a control shown again asks whether its
    // press still holds).
    bool IsPressing(int pointerId, const GameObject& go) const;
    // The topmost raycast target under a screen point, or null.
    GameObject* Raycast(Vector2 screenPoint);

    // Scripted pointer steps (UiDriver): one step is applied to the input
    // model at the start of each frame, before the pointers are read.
    struct ScriptedStep {
        Ref<GameObject> target;  // aimed at its centre when still alive
        Vector2 point;           // otherwise here
        bool down = false;
    };
    void QueueScripted(ScriptedStep step) { scripted_.push_back(std::move(step)); }
    int scriptedPending() const { return static_cast<int>(scripted_.size()); }
    static constexpr int kScriptedFinger = 1000;  // finger id of scripted touches
    // A still mouse, or a finger held still, looks for what is under it every
    // this many frames (a sixth of a second at 60 fps: a highlight that late
    // is not seen as late).
    static constexpr int kStillMouseFrames = 10;

    // Canvases register while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(const Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    SystemPhase phase() const override { return SystemPhase::UiEvents; }
    void BeforeUpdate() override;

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        bool seen = false;     // has a position, so deltas mean something
        Ref<GameObject> over;  // last hit, for IsPointerOverGameObject
        int stillFrames = 0;   // frames it has lain still since it last looked
    };
    struct Target {
        Ref<GameObject> object;
        Rect screenRect;
    };

    void ApplyScripted();
    void ReadTouches();
    void ReadMouse();
    void Process(Pointer& p, Vector2 position, bool pressed, bool released, bool cancel);
    void Hover(Pointer& p, GameObject* hit);
    void Press(Pointer& p, GameObject* hit);
    void Release(Pointer& p, GameObject* hit, bool cancel);
    void Drag(Pointer& p);
    void RebuildTargets();

    std::map<int, Pointer> pointers_;
    std::vector<Canvas*> canvases_;
    std::vector<Target> targets_;  // topmost first
    std::vector<UiDrawItem> scratch_;
    bool targetsDirty_ = true;
    std::vector<ScriptedStep> scripted_;
    enum class ScriptedVia { None, Mouse, Touch };
    ScriptedVia scriptedDown_ = ScriptedVia::None;  // how the scripted pointer is held
    bool scriptedTouchEnded_ = false;
    Vector2 scriptedPoint_;
};

}  // namespace fc
