#pragma once
// Joins the two halves of the game scene: the fire engine and the on-foot
// body "FPSController". It watches the driving controller's at-the-wheel
// state (Control::caronot, which a pause leaves alone) and, when it changes:
//
//   leaving   the body appears on the ground beside the driver's door, facing
//             the vehicle's way, looking level; the touch look switches on and
//             the on-foot HUD and the combat controller's joysticks show.
//   entering  the fire control lets go, the look and the joysticks switch off, and the body is
//             hidden and carried inside the vehicle, so whatever follows the
//             body (a chasing bot) follows the vehicle.
//
// Put it on its own object after the body and the driving controller; the
// body must be active while the scene is built (its components load the
// money and the stock then), this hides it when it starts at the wheel.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class Control;
class MouseLook;
class WeaponController;

class VehicleSeat : public fc::Component {
public:
    fc::Ref<Control> control;
    fc::Ref<fc::GameObject> body;
    fc::Ref<MouseLook> look;
    fc::Ref<fc::Transform> pitch;       // levelled on leaving
    fc::Ref<fc::GameObject> onFootHud;  // shown only on foot
    // Where the driver steps out, in the vehicle's own axes (its left side, by the cab).
    fc::Vector3 doorOffset{-2.0f, 0.0f, 1.5f};
    // Searched for the ground below the door from this high above it, down to twice as far.
    float groundProbe = 3.0f;

    bool onFoot() const { return onFoot_; }

    void Start() override;
    void Update() override;

private:
    bool AtTheWheel() const;
    void StepOut();
    void StepIn();
    bool onFoot_ = false;
};

}  // namespace firecity
