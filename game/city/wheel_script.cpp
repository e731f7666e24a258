/*
 * Drives one wheel from the player's input and the CarControleScript on the root object.
 * FixedUpdate sets motor torque, steering and brakes, while Update sets front grip and moves the
 * visible wheel. The wheel's type and flags decide which of these steps apply to it. Without a
 * wheel collider or car script, both do nothing.
 */
#include "game/city/wheel_script.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/kits/car_controle_script.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/renderer.h"
#include "game/city/ai_wheel_coillider.h"

namespace firecity {

void WheelScript::Start() {
    wheel = GetComponent<fc::WheelCollider>();
    carScript = transform().root()->GetComponent<fc::CarControleScript>();
    if (wheel) {
        // The collider's own stiffness is remembered as normal grip, to be put back after a slide.
        myForwardFriction = wheel->forwardFriction.stiffness;
        mySidewayFriction = wheel->sidewaysFriction.stiffness;
    }
    slipSidewayFriction = 0.085f;
    slipForwardFriction = 0.05f;
}

// Acts on Motor wheels at any time, but on SteerAndMotor wheels only while the car is not braked;
// other types are left alone.
void WheelScript::SetRearGrip(float forward, float sideways) {
    if (!wheel || !carScript) return;
    const bool acts =
        typeOfWheel == wheelType::Motor || (typeOfWheel == wheelType::SteerAndMotor && !carScript->braked);
    if (!acts) return;
    wheel->forwardFriction.stiffness = forward;
    wheel->sidewaysFriction.stiffness = sideways;
}

void WheelScript::SetFrontGrip(float forward, float sideways) {
    if (!wheel || !carScript) return;
    const bool acts =
        typeOfWheel == wheelType::Steer || (typeOfWheel == wheelType::SteerAndMotor && !carScript->braked);
    if (!acts) return;
    wheel->forwardFriction.stiffness = forward;
    wheel->sidewaysFriction.stiffness = sideways;
}

void WheelScript::Update() {
    if (!wheel || !carScript) return;
    if (wheelTransform) AIWheelCoillider::Suspend(*wheelTransform, transform(), *wheel);
    // Front wheels have normal grip at rest and going forward, and the low slip values in reverse.
    if (carScript->currentSpeed >= 0) {
        SetFrontGrip(myForwardFriction, mySidewayFriction);
    } else {
        SetFrontGrip(slipForwardFriction, slipSidewayFriction);
    }
    if (wheelTransform) {
        AIWheelCoillider::Spin(*wheelTransform, *wheel, fc::Time::deltaTime());
        if (Steers()) AIWheelCoillider::Steer(*wheelTransform, *wheel);
    }
}

void WheelScript::FixedUpdate() {
    if (!wheel || !carScript) return;
    // Order matters: HandBrake must follow Torque to cancel it, and EngineBrake must follow
    // HandBrake, which resets the brake torque to 0 when the brake is off.
    if (Drives()) Torque();
    if (Steers()) Steering();
    if (handBreakable) HandBrake();
    if (!carScript->braked) EngineBrake();
}

void WheelScript::Torque() {
    const fc::CarControleScript& car = *carScript;
    // Past either speed limit the torque is 0 whichever way the axis points.
    const bool limited = car.currentSpeed >= car.topSpeed || car.currentSpeed <= -car.maxReverseSpeed;
    wheel->motorTorque = limited || car.braked ? 0.0f : car.maxTorque * fc::Input::GetAxis("Vertical");
}

void WheelScript::Steering() {
    const fc::CarControleScript& car = *carScript;
    fc::Transform* parent = transform().parent();
    const fc::Rigidbody* body = parent != nullptr ? parent->root()->GetComponent<fc::Rigidbody>() : nullptr;
    const float v = body != nullptr ? body->velocity().magnitude() : 0.0f;
    // A lowestSteerAtSpeed of 0 would divide by zero, so it gives the low-speed angle. With 20
    // there and a speed of 10, the factor is 0.5 and the limit lies halfway between the two
    // angles.
    speedFactor = car.lowestSteerAtSpeed != 0.0f ? v / car.lowestSteerAtSpeed : 0.0f;
    const float limit =
        fc::Mathf::Lerp(car.lowSpeedSteerAngel, car.highSpeedSteerAngel, fc::Mathf::Clamp01(speedFactor));
    const float angle = limit * fc::Input::GetAxis("Horizontal");
    wheel->steerAngle = invertSteer ? -angle : angle;
}

void WheelScript::HandBrake() {
    const fc::CarControleScript& car = *carScript;
    if (!car.braked) {
        wheel->brakeTorque = 0;
        SetRearGrip(myForwardFriction, mySidewayFriction);
        return;
    }
    // From 0 to 1 neither branch runs, so the grip stays as last set.
    if (car.currentSpeed > 1) {
        SetRearGrip(slipForwardFriction, slipSidewayFriction);
    } else if (car.currentSpeed < 0) {
        SetRearGrip(1, 1);
    }
    wheel->brakeTorque = car.maxBrakeTorque;
    wheel->motorTorque = 0;
    if (car.backLightObject) {
        if (auto* r = car.backLightObject->GetComponent<fc::Renderer>()) {
            // The brake material needs a speed of at least 1 either way; slower than that, the
            // idle one is shown even with the brake on.
            const bool moving = car.currentSpeed >= 1 || car.currentSpeed <= -1;
            const fc::MaterialPtr& look = moving ? car.brakeLightMaterial : car.idleLightMaterial;
            if (look) r->setSharedMaterial(look);
        }
    }
}

void WheelScript::EngineBrake() {
    // The throttle counts as held from any of its feeders: keys, pedals, pad or autopilot.
    const bool throttle = fc::Input::GetButton("Vertical") || fc::Input::GetAxis("Vertical") != 0.0f;
    // With no throttle, decellarationSpeed acts as a brake torque that slows the coasting car.
    wheel->brakeTorque = throttle ? 0.0f : carScript->decellarationSpeed;
}

}  // namespace firecity
