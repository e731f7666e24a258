#pragma once
// On-screen steering wheel: a UI component on the wheel's Image that a finger
// turns about the image's centre. Turning clockwise steers right (positive
// angle). The wheel follows the finger's angle around the centre, so it can
// be wound past half a turn, up to maxAngle either way; let go, it spins back
// to the centre at releaseSpeed, or to where followAxis points. The image is
// rotated with it (about z, negative for clockwise as seen on screen).
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/event_system.h"

namespace fc {

class SteeringWheel : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float maxAngle = 200.0f;      // degrees of wheel turn either way for full lock
    float releaseSpeed = 400.0f;  // degrees per second back to the centre once released
    float angle = 0.0f;           // current wheel angle, -maxAngle..maxAngle
    // Named axis that turns the wheel while no finger holds it (the arrow keys, a pad's stick at a
    // desk); empty: it only springs back.
    std::string followAxis;

    // Steering in -1..1 (right positive).
    float input() const;
    bool held() const { return pointerId_ != kNone; }

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    static constexpr int kNone = -2;
    Vector2 Centre() const;
    // The pointer's bearing around the centre in degrees; false too close to it to tell.
    bool Bearing(Vector2 screenPoint, float& degrees) const;
    void Follow(Vector2 screenPoint);
    void ShowAngle();

    int pointerId_ = kNone;
    float lastBearing_ = 0.0f;
    bool haveBearing_ = false;
};

}  // namespace fc
