#pragma once
// The delivery mission's guidance arrow. The deliver marker enables it, sets
// its carrier (the player's body) and points it at one of the player's
// vehicles; each frame it floats above the carrier (the body on foot, or the
// vehicle it rides in, since the body is carried inside) and turns to its
// target:
//
//   heading for the vehicle     within 10 units of it, the delivery point
//                               (deliverend, hidden until then) shows and
//                               becomes the target;
//   heading for the delivery    within 10 units of it at the wheel (the
//                               leave-vehicle button shown), the delivery is
//                               made: 1000 money, the wanted level and the
//                               mission flag cleared, the markers back, every
//                               enemy bot gone, and the arrow removed.
//
// On foot beside the delivery point nothing happens. Put it on an active
// object named "arrow" with the component disabled; its model shows while
// the component is enabled.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class Control;
class PlayerController;

class arrow : public fc::Component {
public:
    fc::Vector3 target;
    fc::Ref<fc::GameObject> deliverend;
    fc::Ref<Control> cc;
    fc::Ref<PlayerController> pc;
    fc::Ref<fc::Transform> carrier;  // what it floats over
    fc::Ref<fc::GameObject> model;   // the visible arrow
    // On foot it floats a little above the eyes and a few steps ahead, in view; at the wheel (the
    // carrier hidden inside the vehicle) high over the roof, where the chase camera sees it.
    float floatHeight = 2.3f;  // above the carrier's feet
    float floatAhead = 4.0f;   // in front of it
    float rideHeight = 3.5f;   // above the vehicle's floor
    // The model's size: half on foot, a few steps ahead it reads as a pointer, not a wall; larger
    // over a vehicle, a dozen metres from the chase camera.
    float footScale = 0.5f;
    float rideScale = 1.2f;

    static constexpr float kReachSqr = 100.0f;  // 10 units
    static constexpr int kReward = 1000;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Deliver();
};

}  // namespace firecity
