#pragma once
// Aims the water jet's nozzle with the on-screen joystick while the player is
// on foot, and sprays while the water button is held, draining the tank.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {
class RectTransform;
}

namespace firecity {

class Control;
class Cam;

class Move_player : public fc::Component {
public:
    float speedMove = 100.0f;
    float speedRotation = 2.0f;
    fc::Ref<Control> control;
    fc::Vector2 joy{0.0f, 0.0f};       // last knob travel, in hundreds of pixels
    fc::Ref<fc::RectTransform> joy1;   // the joystick knob
    fc::Vector2 joystart{0.0f, 0.0f};  // the knob's rest position (the joystick's own, when it has one)
    fc::Ref<fc::GameObject> view;      // rest pose of the nozzle
    fc::Ref<fc::Transform> viewstart;
    bool water = false;
    fc::Ref<fc::GameObject> fx_water;
    fc::Ref<fc::Transform> body;
    int type = 0;
    float vSpeed = 0.0f;
    fc::Ref<Cam> cam;
    float timer = 0.0f;
    bool oneshot = false;

    // Bound to the water button: true while it is held.
    void WaterButton(bool fire);

    void Start() override;
    void FixedUpdate() override;

private:
    void ShowJet(bool on) const;
    void Aim(fc::Vector2 travel);
};

}  // namespace firecity
