#pragma once
// Stand-in for the mobile input kit's on-screen joystick. It sits on the
// knob's UI object: a finger pressed inside its range drags the knob (its
// Transform position is its screen position in pixels, like every screen-space
// UI object here), and at the end of each of its updates it sends "SetJoy"
// with the value (after the dead zone, normalised to -1..1) to its target and
// feeds the named virtual axes.
//
// The knob's rest position is its RectTransform pivot on screen when it has
// one (else its Transform's x and y), taken at Awake, at Start and in every
// update while nobody holds it; the Transform is kept on the same pixel
// position so code reading the knob's world x and y sees the drag in pixels.
// A press counts when it lands within movementRange of the rest position or
// on the knob's own rect. Touches are read first; the mouse stands in when
// nothing touches the screen. While a canvas above the knob is disabled (the
// HUD hides it that way, also during a pause) the joystick takes no presses
// and reads 0, but a finger that still holds it keeps the knob: shown again,
// it steers on from where it is. With followAxes, an idle knob is pushed by the other sources of its
// axes (arrow keys, a game pad's stick).
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

class VirtualJoystick : public Component {
public:
    float movementRange = 100.0f;  // pixels of knob travel
    float deadZone = 0.1f;         // share of the range that reads as 0; the rest is rescaled to 0..1
    Ref<GameObject> target;        // receives "SetJoy" (Vector2)
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    bool feedAxes = true;
    // While nobody holds it, the knob follows what the keys, a game pad or another
    // feeder put on its axes (its own output left out), so it can be used at a desk.
    bool followAxes = false;
    // False: no finger or mouse press takes the knob (a stick drawn hidden on a
    // shown canvas), while followAxes still pushes it. A finger already
    // holding it keeps it until it lifts.
    bool touchable = true;

    Vector2 value() const { return value_; }
    bool dragging() const { return fingerId_ != kNone; }
    Vector2 restPosition() const { return start_; }  // screen pixels
    // The knob's offset from rest in pixels, within movementRange.
    Vector2 displacement() const { return offset_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int kNone = -2;
    static constexpr int kMouse = -1;
    void CaptureRest();
    bool Hidden() const;
    bool InReach(Vector2 screenPoint) const;
    // Where the holding pointer is now; false once it has let go.
    bool PointerPosition(Vector2& out) const;
    void TryPress();
    void PlaceKnob(Vector2 offset);
    void Release();
    void Publish();
    // The name its axis values go under, made once: the joystick feeds them every frame.
    const std::string& AxisSource() const;

    Vector2 start_;
    Vector2 restAnchored_;
    Vector2 offset_;
    Vector2 value_;
    int fingerId_ = kNone;
    mutable std::string source_;
};

}  // namespace fc
