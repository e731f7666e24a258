#pragma once
// One wheel of the drivable car: put it on a wheel collider's object under a
// car whose root carries the simple car controller (fc::CarControleScript).
// Each physics step it drives the collider from the "Vertical" axis (motor),
// steers it with "Horizontal" (less at speed), works the hand brake and
// brakes the engine while the throttle is released; each frame it moves the
// visible wheel `wheelTransform` with the collider. Grip drops to the slip
// values while the hand brake slides the car and at the front in reverse.
#include "engine/scene/component.h"

namespace fc {
class CarControleScript;
class WheelCollider;
}  // namespace fc

namespace firecity {

enum class wheelType : int { Steer = 0, SteerAndMotor = 1, Motor = 2, JustAWheel = 3 };

class WheelScript : public fc::Component {
public:
    wheelType typeOfWheel = wheelType::JustAWheel;
    bool handBreakable = false;
    bool invertSteer = false;
    fc::Ref<fc::Transform> wheelTransform;
    float speedFactor = 0.0f;
    fc::Ref<fc::WheelCollider> wheel;
    fc::Ref<fc::CarControleScript> carScript;
    float myForwardFriction = 0.0f;
    float mySidewayFriction = 0.0f;
    float slipForwardFriction = 0.05f;
    float slipSidewayFriction = 0.085f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool Steers() const { return typeOfWheel == wheelType::Steer || typeOfWheel == wheelType::SteerAndMotor; }
    bool Drives() const { return typeOfWheel == wheelType::SteerAndMotor || typeOfWheel == wheelType::Motor; }
    void SetRearGrip(float forward, float sideways);
    void SetFrontGrip(float forward, float sideways);
    void Torque();
    void Steering();
    void HandBrake();
    void EngineBrake();
};

}  // namespace firecity
