#pragma once
// Stand-in for the vehicle physics controller the game drives: it turns the
// virtual axes (or the tilt, or an on-screen steering wheel) into motor,
// brake and steer on the vehicle's four WheelColliders. The game switches it
// on and off with the component's enabled flag, picks the steering scheme and
// sets the top speed; it never steers itself.
//
// Each physics step:
//   throttle = "Vertical" + gasInput (-1..1), times the gear (direction): the
//     rear wheels share engineTorque x throttle while the speed is under
//     maxspeed. Throttle against the motion brakes first, so "back" stops the
//     car before it drives the other way. A driven wheel gets no more torque
//     than its tyre can put down (tractionControl) and none once its own
//     surface speed reaches maxspeed, so wheelspin cannot carry the car past it.
//   brake pedal = the larger of brakeInput and the axis brakeAxisName: brakes
//     all four wheels and cuts the drive.
//   steering, by scheme: the steering wheel (steeringWheelControl with a
//     SteeringWheel set), else the tilt (useAccelerometerForSteering), else
//     "Horizontal" + steerInput. Full lock is steerAngle at rest, easing down
//     to highspeedsteerAngle at highspeedsteerAngleAtspeed.
//   off the throttle and the brake, the wheels drag with engineBraking of the
//     brake torque (engine braking and rolling resistance), so a car let go
//     slows to a stop by itself within a few car lengths instead of rolling on.
//   pressed against something (throttle held, hardly moving, for
//     stuckDelay seconds) while steering, it backs off the obstacle for a
//     second and turns the nose the way it is steered at stuckTurnRate, then
//     drives on (and does it again if still stuck): the wheels alone cannot
//     turn a nose pressed flat on a wall, and a player holding throttle and
//     steering expects to get away along it.
// Switched off, it holds the car: no drive, wheels straight, brakes on. It
// never touches the body's mass.
#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

class AudioSource;

class Rigidbody;
class WheelCollider;

class CarController : public Component {
public:
    // Wheels: colliders on the body and the visible wheel meshes they turn.
    Ref<WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider;
    Ref<Transform> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform;
    Ref<Transform> COM;  // centre of mass, local to the body

    float maxspeed = 120.0f;       // km/h
    float engineTorque = 2500.0f;  // N m at the driven (rear) wheels, split between them
    float brakeTorque = 4000.0f;
    float steerAngle = 35.0f;  // degrees at full lock
    float highspeedsteerAngle = 12.0f;
    float highspeedsteerAngleAtspeed = 100.0f;
    float antiRoll = 8000.0f;
    bool tractionControl = true;  // drive torque held to what the tyres can put down
    float engineBraking = 0.1f;   // share of brakeTorque that drags off the throttle
    bool wallAssist = true;       // steer out of a wall contact (see above)
    float stuckDelay = 0.4f;      // seconds of throttle without motion that count as stuck
    float stuckTurnRate = 50.0f;  // degrees a second the nose turns while stuck and steering
    float stuckBackOff = 1.2f;    // m/s away from the obstacle meanwhile

    bool canControl = true;
    bool useAccelerometerForSteering = false;  // tilt steering
    bool steeringWheelControl = false;         // on-screen steering wheel
    Ref<Component> steeringWheel;              // a SteeringWheel on the HUD, when steeringWheelControl
    Ref<GameObject> dashboard;                 // on-screen pedals, pads and gear: shown only while enabled
    Ref<AudioSource> engineSound;              // the engine's hum: its pitch rises with speed; off while disabled
    float tiltSensitivity = 2.0f;              // full lock at half a g of sideways tilt
    float tiltDeadZone = 0.05f;                // g of tilt that reads as straight ahead
    std::string brakeAxisName = "Brake";       // the brake pedal's virtual axis

    // Gear: +1 drive, -1 reverse. The gear buttons of the HUD set it.
    int direction = 1;
    void SetDrive() { direction = 1; }
    void SetReverse() { direction = -1; }

    // Pedal inputs from the HUD (0..1); combined with the "Vertical" axis.
    float gasInput = 0, brakeInput = 0, steerInput = 0;

    // Readings.
    float speed() const;                         // km/h, unsigned, of the body now
    float motorInput() const { return motor_; }  // -1..1 after gear and limits
    float brakeValue() const { return brake_; }  // 0..1 of the pedal (or throttle against the motion) this step
    bool stuck() const { return stuckFor_ >= stuckDelay; }
    bool freeing() const { return freeingFor_ > 0.0f; }
    float steering() const { return steerCmd_; }  // -1..1 from the chosen scheme
    float currentSteerAngle() const { return steer_; }
    bool isReversing() const { return direction < 0; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Rigidbody* Body() const;
    void ApplyCentreOfMass();
    float ReadSteer() const;
    float ReadThrottle() const;
    float ReadBrake() const;
    void AntiRoll(Rigidbody& body, WheelCollider* left, WheelCollider* right) const;
    // Counts the time spent pushing without moving; true while the wall assist should act.
    bool UpdateStuck(float drive, float forwardSpeed);
    void FreeFromWall(Rigidbody& body);
    void PlaceWheelMeshes();
    // Each visible wheel keeps the turn it was built with relative to its collider's pose
    // (a cylinder laid on its side stays on its side).
    struct WheelMesh {
        Ref<Transform> mesh;
        Quaternion offset;
    };
    std::array<WheelMesh, 4> meshes_;
    float speed_ = 0, motor_ = 0, steer_ = 0, brake_ = 0, steerCmd_ = 0;
    float stuckFor_ = 0;    // seconds pushing without moving
    float freeingFor_ = 0;  // seconds into a back-off, 0 when none
    float drive_ = 0;       // the throttle that got the car stuck, for the back-off's direction
};

}  // namespace fc
