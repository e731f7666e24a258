#include "engine/kits/virtual_joystick.h"

#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace fc {

void VirtualJoystick::Awake() {
    CaptureRest();
}

// Again at Start: the layout above the knob may have been finished after Awake.
void VirtualJoystick::Start() {
    CaptureRest();
}

void VirtualJoystick::CaptureRest() {
    if (dragging()) return;
    // A knob the axes pushed out goes back first, so its rest is read from the layout, not from the push.
    if (offset_.sqrMagnitude() > 0.0f) PlaceKnob({});
    if (const RectTransform* rt = GetComponent<RectTransform>()) {
        start_ = rt->screenPosition();
        restAnchored_ = rt->anchoredPosition;
    } else {
        const Vector3 p = transform().position();
        start_ = {p.x, p.y};
    }
    PlaceKnob({});
}

bool VirtualJoystick::Hidden() const {
    return Canvas::DisabledAbove(transform());
}

bool VirtualJoystick::InReach(Vector2 p) const {
    if (Vector2::Distance(p, start_) <= movementRange) return true;
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt != nullptr && rt->screenRect().Contains(p);
}

bool VirtualJoystick::PointerPosition(Vector2& out) const {
    if (fingerId_ == kMouse) {
        if (!Input::GetMouseButton(0)) return false;
        const Vector3 m = Input::mousePosition();
        out = {m.x, m.y};
        return true;
    }
    for (const Touch& t : Input::touches()) {
        if (t.fingerId != fingerId_) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return false;
        out = t.position;
        return true;
    }
    return false;  // the finger left the list
}

void VirtualJoystick::TryPress() {
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began && InReach(t.position)) {
            fingerId_ = t.fingerId;
            return;
        }
    }
    if (Input::touchCount() > 0 || !Input::GetMouseButtonDown(0)) return;
    const Vector3 m = Input::mousePosition();
    if (InReach({m.x, m.y})) fingerId_ = kMouse;
}

void VirtualJoystick::PlaceKnob(Vector2 offset) {
    offset_ = offset;
    const Vector2 p = start_ + offset;
    if (RectTransform* rt = GetComponent<RectTransform>()) {
        // At rest the layout gets its own offset back exactly, whatever the scale.
        rt->anchoredPosition = restAnchored_;
        if (offset.sqrMagnitude() > 0.0f) rt->setScreenPosition(p);
    }
    Transform& t = transform();
    t.setPosition({p.x, p.y, t.position().z});
}

void VirtualJoystick::Release() {
    fingerId_ = kNone;
    PlaceKnob({});
}

void VirtualJoystick::Update() {
    // Idle, the knob follows its layout, so a HUD laid out late or a resized screen moves the rest too.
    if (!dragging()) CaptureRest();
    const bool hidden = Hidden();
    if (hidden) {
        // A finger held through a pause keeps the knob; it lets go only when the finger lifts.
        Vector2 p;
        if (dragging() && !PointerPosition(p)) Release();
    } else {
        Vector2 p;
        if (dragging() && !PointerPosition(p)) Release();
        if (!dragging() && touchable) TryPress();
        if (dragging() && PointerPosition(p)) PlaceKnob(Vector2::ClampMagnitude(p - start_, movementRange));
        if (!dragging() && followAxes) {
            const std::string& own = AxisSource();
            const Vector2 pushed{horizontalAxisName.empty() ? 0.0f : Input::GetAxisExcept(horizontalAxisName, own),
                                 verticalAxisName.empty() ? 0.0f : Input::GetAxisExcept(verticalAxisName, own)};
            PlaceKnob(Vector2::ClampMagnitude(pushed, 1.0f) * movementRange);
        }
    }

    const float range = Mathf::Max(movementRange, 1e-3f);
    const float dz = Mathf::Clamp01(deadZone);
    const Vector2 raw = Vector2::ClampMagnitude(offset_ / range, 1.0f);
    const float m = raw.magnitude();
    // Rescaled past the dead zone so the value rises from 0 without a jump.
    value_ = hidden || m <= dz || dz >= 1.0f ? Vector2{} : raw * ((m - dz) / (1.0f - dz) / m);
    Publish();
}

const std::string& VirtualJoystick::AxisSource() const {
    if (source_.empty()) source_ = "VirtualJoystick#" + std::to_string(GetInstanceID());
    return source_;
}

void VirtualJoystick::Publish() {
    const std::string& source = AxisSource();
    if (!horizontalAxisName.empty()) Input::SetAxis(horizontalAxisName, feedAxes ? value_.x : 0.0f, source);
    if (!verticalAxisName.empty()) Input::SetAxis(verticalAxisName, feedAxes ? value_.y : 0.0f, source);
    if (GameObject* t = target.get()) t->SendMessage("SetJoy", value_);
}

void VirtualJoystick::OnDisable() {
    // Nothing keeps steering from a joystick that is gone.
    Release();
    value_ = {};
    Publish();
}

}  // namespace fc
