#pragma once
// A four-wheel drive model with a gearbox: engine speed, automatic shifting,
// brake lights, a turning steering wheel, wheel visuals, skid effects and an
// engine sound. Put it on a vehicle body with a Rigidbody and point the four
// wheel fields at the visible wheels (objects with identity rotation; the
// wheel's look may be a turned child): at start it builds one WheelCollider
// object per wheel.
//
// Input comes from the driving controller `control` (its pedal values
// `accel` and `brake`, Control::ReadPedals) and the device tilt, and only
// while this is the vehicle the controller drives: control.name_car must
// equal cameras.name_car (and checkForActive, when set, be active). Any other
// vehicle runs with no throttle, no brake and straight wheels, so it settles
// with its brake lights on. VehicleGUI reads currentGear, motorRPM and speed.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace fc {
class AudioClip;
class AudioSource;
class Light;
class Rigidbody;
class WheelCollider;
}  // namespace fc

namespace firecity {

class Cameras;
class Control;

enum class JWheelDrive : int { Front = 0, Back = 1, All = 2 };

class VehicleControl : public fc::Component {
public:
    struct WheelData {
        fc::Ref<fc::Transform> transform;  // the visible wheel
        fc::Ref<fc::GameObject> go;        // the collider object made for it
        fc::Ref<fc::WheelCollider> col;
        fc::Vector3 startPos;
        float rotation = 0.0f;  // spin of the visible wheel, degrees
        float maxSteer = 0.0f;
        bool motor = false;
        float curY = 0.0f;  // top of the visible wheel's travel
    };

    fc::Ref<Control> control;
    fc::Ref<Cameras> cameras;
    bool showNormalGizmos = false;
    fc::Ref<fc::GameObject> checkForActive;
    fc::Ref<fc::Transform> wheelFR, wheelFL, wheelBR, wheelBL;
    fc::Ref<fc::Transform> carSteer;
    std::vector<fc::Ref<fc::Light>> brakeLights;
    std::shared_ptr<fc::AudioClip> brakeSound;
    fc::Prefab brakeParticle;
    fc::Ref<fc::AudioSource> switchGear;
    std::array<fc::Ref<fc::GameObject>, 4> Particle{};
    float suspensionDistance = 0.2f;
    float springs = 1000.0f;
    float dampers = 2.0f;
    bool AutomaticWheelRadius = true;
    float wheelRadius = 0.25f;
    float torque = 100.0f;
    float brakeTorque = 2000.0f;
    float wheelWeight = 3.0f;
    fc::Vector3 shiftCentre{0.0f, -0.25f, 0.0f};
    float maxSteerAngle = 30.0f;
    JWheelDrive wheelDrive = JWheelDrive::Front;
    float shiftDownRPM = 1500.0f;
    float shiftUpRPM = 2500.0f;
    float idleRPM = 500.0f;
    float stiffness = 0.1f;
    std::array<float, 6> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};
    bool automatic = true;
    std::array<float, 22> efficiencyTable{0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f, 1.0f, 0.95f, 0.8f,
                                          0.7f, 0.6f,  0.5f, 0.45f, 0.4f, 0.36f, 0.33f, 0.3f, 0.2f, 0.1f,  0.05f};
    float efficiencyTableStep = 250.0f;
    float shiftDelay = 0.0f;
    fc::Ref<fc::AudioSource> audioSource;
    int currentGear = 1;
    float motorRPM = 0.0f;
    float speed = 0.0f;
    float wantedRPM = 0.0f;
    float curRotation = 0.0f;
    float brackF = 0.0f;
    std::array<WheelData, 4> wheels{};

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void ShiftUp();
    void ShiftDown();
    WheelData SetWheelParams(fc::Transform* wheel, float maxSteer, bool motor, float curY);

    // True while the driving controller drives this vehicle.
    bool TakesInput() const;
    // The grip divisor as the tyres use it: never 0, so a vehicle at rest from
    // the start gets a very stiff, finite grip rather than an infinite one.
    float GripDivisor() const;

private:
    fc::Rigidbody* Body() const;
    void Wheels(float accel, bool brake, float steer, float dt);
    bool built_ = false;
};

}  // namespace firecity
