/*
 * Turns a pointer's movement around the wheel's centre into a signed wheel angle and rotates the
 * image to match. A press claims the wheel for one pointer id and takes a first bearing; each
 * later drag of that pointer goes through Follow, which applies the change of bearing since the
 * last one. While nobody holds the wheel, Update moves the angle toward rest or the followed axis.
 * Whatever set the angle, input() scales it to -1..1 for the game.
 */
#include "engine/kits/steering_wheel.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace fc {
namespace {

// Inside this share of the wheel's radius the bearing jumps about too much to steer by.
constexpr float kCentreShare = 0.1f;
// Takes over for wheels under 40 pixels in radius, and when there is no RectTransform and the
// radius stays 0.
constexpr float kMinCentrePixels = 4.0f;

}  // namespace

float SteeringWheel::input() const {
    if (maxAngle <= 0.0f) return 0.0f;
    return Mathf::Clamp(angle / maxAngle, -1.0f, 1.0f);
}

Vector2 SteeringWheel::Centre() const {
    if (const RectTransform* rt = GetComponent<RectTransform>()) return rt->screenRect().center();
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

bool SteeringWheel::Bearing(Vector2 screenPoint, float& degrees) const {
    float radius = 0.0f;
    if (const RectTransform* rt = GetComponent<RectTransform>()) {
        const Rect r = rt->screenRect();
        radius = Mathf::Min(r.width, r.height) * 0.5f;
    }
    const Vector2 d = screenPoint - Centre();
    if (d.magnitude() < Mathf::Max(radius * kCentreShare, kMinCentrePixels)) return false;
    degrees = Mathf::Atan2(d.y, d.x) * Mathf::Rad2Deg;
    return true;
}

void SteeringWheel::Follow(Vector2 screenPoint) {
    float bearing = 0.0f;
    if (!Bearing(screenPoint, bearing)) return;
    if (haveBearing_) {
        // Screen angles run counter-clockwise; the wheel's run clockwise.
        const float limit = Mathf::Max(maxAngle, 0.0f);
        // DeltaAngle takes the short way across the ±180 seam: from 170 to -170 it gives 20, not
        // -340, so the wheel turns 20 degrees left.
        angle = Mathf::Clamp(angle - Mathf::DeltaAngle(lastBearing_, bearing), -limit, limit);
    }
    lastBearing_ = bearing;
    haveBearing_ = true;
    ShowAngle();
}

void SteeringWheel::ShowAngle() {
    transform().setLocalEulerAngles({0.0f, 0.0f, -angle});
}

void SteeringWheel::OnPointerDown(PointerEventData& eventData) {
    if (held()) return;  // one hand on the wheel
    pointerId_ = eventData.pointerId;
    eventData.useDragThreshold = false;
    // Without this the first Follow would turn the wheel by the jump from an old bearing.
    haveBearing_ = false;
    Follow(eventData.position);
}

void SteeringWheel::OnDrag(PointerEventData& eventData) {
    if (eventData.pointerId == pointerId_) Follow(eventData.position);
}

void SteeringWheel::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != pointerId_) return;
    pointerId_ = kNone;
    haveBearing_ = false;
}

void SteeringWheel::Update() {
    if (held()) return;
    const float rest = followAxis.empty() ? 0.0f : Mathf::Clamp(Input::GetAxis(followAxis), -1.0f, 1.0f) * maxAngle;
    if (angle == rest) return;
    // UI time: the wheel settles even while the game is paused.
    angle = Mathf::MoveTowards(angle, rest, releaseSpeed * Time::unscaledDeltaTime());
    ShowAngle();
}

void SteeringWheel::OnDisable() {
    pointerId_ = kNone;
    haveBearing_ = false;
    angle = 0.0f;
    ShowAngle();
}

}  // namespace fc
