#include "engine/kits/car_controller.h"

#include <array>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/kits/steering_wheel.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/transform.h"

namespace fc {
namespace {

constexpr float kMsToKmh = 3.6f;
// Below this forward speed (m/s) throttle the other way drives instead of braking.
constexpr float kCrawl = 0.5f;
// Share of a tyre's grip the drive keeps even in a full slide, so the car can still pull out of it.
constexpr float kMinDriveShare = 0.25f;
// Throttle at least this far down, and forward speed under kStuckSpeed (m/s), counts toward being stuck.
constexpr float kStuckThrottle = 0.3f;
constexpr float kStuckSpeed = 0.4f;
// How long one back-off lasts, seconds.
constexpr float kFreeingTime = 1.0f;

// How far the wheel hangs down, 0 fully compressed to 1 fully extended (in the air).
float Travel(const WheelCollider& w) {
    WheelHit hit;
    if (!w.GetGroundHit(hit) || w.suspensionDistance <= 0.0f) return 1.0f;
    const float below = -(w.transform().InverseTransformPoint(hit.point).y - w.center.y);
    return Mathf::Clamp01((below - w.radius) / w.suspensionDistance);
}

// Drive torque a wheel can put down: what its tyre grips with beside the
// sideways force it already carries in a turn (so full throttle in a bend does
// not spin the car), and less while it spins past the peak so it comes back to
// grip instead of running away.
float TractionLimited(const WheelCollider& w, float torque) {
    WheelHit hit;
    if (torque == 0.0f || !w.GetGroundHit(hit)) return torque;
    const WheelFrictionCurve& f = w.forwardFriction;
    const WheelFrictionCurve& side = w.sidewaysFriction;
    const float sidePeak = side.extremumValue * side.stiffness;
    const float cornering = sidePeak > 0.0f ? Mathf::Clamp01(side.Evaluate(hit.sidewaysSlip) / sidePeak) : 0.0f;
    const float share = Mathf::Max(kMinDriveShare, Mathf::Sqrt(1.0f - cornering * cornering));
    float limit = f.extremumValue * f.stiffness * hit.force * w.radius * share;
    const bool spinning = torque * hit.forwardSlip < 0.0f && Mathf::Abs(hit.forwardSlip) > f.extremumSlip;
    if (spinning) limit *= 0.5f;
    return Mathf::Clamp(torque, -limit, limit);
}

// Surface speed of a wheel, km/h, signed along its forward roll.
float WheelKmh(const WheelCollider& w) {
    return w.rpm() * 2.0f * Mathf::PI / 60.0f * w.radius * kMsToKmh;
}

}  // namespace

Rigidbody* CarController::Body() const {
    return GetComponentInParent<Rigidbody>();
}

void CarController::ApplyCentreOfMass() {
    Rigidbody* body = Body();
    const Transform* com = COM.get();
    if (body == nullptr || com == nullptr) return;
    const Transform& bt = body->transform();
    body->setCenterOfMass(Quaternion::Inverse(bt.rotation()) * (com->position() - bt.position()));
}

float CarController::speed() const {
    const Rigidbody* body = Body();
    return body != nullptr ? body->velocity().magnitude() * kMsToKmh : 0.0f;
}

void CarController::Awake() {
    ApplyCentreOfMass();
}

// Again at Start: the scene may wire COM after adding the component. The wheel
// meshes are taken as built here, before anything has turned them.
void CarController::Start() {
    ApplyCentreOfMass();
    PlaceWheelMeshes();
}

float CarController::ReadThrottle() const {
    return Mathf::Clamp(Input::GetAxis("Vertical") + gasInput, -1.0f, 1.0f);
}

float CarController::ReadBrake() const {
    const float pedal = brakeAxisName.empty() ? 0.0f : Mathf::Abs(Input::GetAxis(brakeAxisName));
    return Mathf::Clamp01(Mathf::Max(brakeInput, pedal));
}

float CarController::ReadSteer() const {
    if (steeringWheelControl)
        if (const auto* wheel = dynamic_cast<const SteeringWheel*>(steeringWheel.get())) return wheel->input();
    if (useAccelerometerForSteering) {
        const float x = Input::acceleration().x;
        const float past = Mathf::Max(0.0f, Mathf::Abs(x) - tiltDeadZone);
        return Mathf::Clamp(Mathf::Sign(x) * past * tiltSensitivity, -1.0f, 1.0f);
    }
    return Mathf::Clamp(Input::GetAxis("Horizontal") + steerInput, -1.0f, 1.0f);
}

void CarController::FixedUpdate() {
    Rigidbody* body = Body();
    if (body == nullptr) return;
    const Vector3 v = body->velocity();
    speed_ = v.magnitude() * kMsToKmh;
    const float forwardSpeed = Vector3::Dot(v, body->transform().forward());

    const float throttle = canControl ? ReadThrottle() : 0.0f;
    float brake = canControl ? ReadBrake() : 0.0f;
    steerCmd_ = canControl ? ReadSteer() : 0.0f;

    float motor = Mathf::Clamp(throttle * (direction < 0 ? -1.0f : 1.0f), -1.0f, 1.0f);
    const bool freeing = UpdateStuck(brake > 0.0f ? 0.0f : motor, forwardSpeed);
    if (freeing) {
        // The assist moves the car; the throttle against its backing off is no brake meanwhile.
        drive_ = motor;
        motor = 0.0f;
    } else if (motor * forwardSpeed < 0.0f && Mathf::Abs(forwardSpeed) > kCrawl) {
        brake = Mathf::Max(brake, Mathf::Abs(motor));
        motor = 0.0f;
    }
    if (brake > 0.0f || speed_ >= maxspeed) motor = 0.0f;
    motor_ = motor;
    brake_ = brake;

    const float atSpeed = highspeedsteerAngleAtspeed > 0.0f ? speed_ / highspeedsteerAngleAtspeed : 1.0f;
    steer_ = steerCmd_ * Mathf::Lerp(steerAngle, highspeedsteerAngle, atSpeed);

    for (WheelCollider* w : {RearLeftWheelCollider.get(), RearRightWheelCollider.get()}) {
        if (w == nullptr) continue;
        // The top speed holds for the wheels too, so a spinning wheel cannot push the car past it.
        const bool overRevved = motor != 0.0f && WheelKmh(*w) * Mathf::Sign(motor) >= maxspeed;
        const float torque = overRevved ? 0.0f : engineTorque * motor * 0.5f;
        w->motorTorque = tractionControl ? TractionLimited(*w, torque) : torque;
    }
    for (WheelCollider* w : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get()})
        if (w != nullptr) {
            w->motorTorque = 0.0f;
            w->steerAngle = steer_;
        }
    // Off both pedals the engine and the tyres still drag.
    const float coast = freeing ? 0.0f : Mathf::Clamp01(engineBraking);
    const float wheelBrake = motor == 0.0f && brake == 0.0f ? coast : brake;
    for (WheelCollider* w : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(), RearLeftWheelCollider.get(),
                             RearRightWheelCollider.get()})
        if (w != nullptr) w->brakeTorque = brakeTorque * wheelBrake;

    AntiRoll(*body, FrontLeftWheelCollider.get(), FrontRightWheelCollider.get());
    AntiRoll(*body, RearLeftWheelCollider.get(), RearRightWheelCollider.get());
    if (freeing) FreeFromWall(*body);
}

bool CarController::UpdateStuck(float drive, float forwardSpeed) {
    const float dt = Time::fixedDeltaTime();
    if (freeingFor_ > 0.0f) {
        // One short back-off at a time; still held against the wall, it comes round again.
        freeingFor_ += dt;
        const bool stillWanted =
            Mathf::Abs(drive) >= kStuckThrottle && steerCmd_ != 0.0f && Mathf::Sign(drive) == Mathf::Sign(drive_);
        if (stillWanted && freeingFor_ < kFreeingTime) return true;
        freeingFor_ = 0.0f;
        // Time to stop rolling back and get going again before it counts as stuck anew;
        // without it a heavy car still backing off was taken for stuck at once, for ever.
        stuckFor_ = -kFreeingTime;
        return false;
    }
    const bool pushing = wallAssist && Mathf::Abs(drive) >= kStuckThrottle;
    if (!pushing || forwardSpeed * Mathf::Sign(drive) > kStuckSpeed) {
        stuckFor_ = 0.0f;
        return false;
    }
    stuckFor_ += dt;
    if (!stuck() || steerCmd_ == 0.0f) return false;
    freeingFor_ = dt;
    drive_ = drive;
    return true;
}

void CarController::FreeFromWall(Rigidbody& body) {
    // Back off the obstacle and swing the nose to the steered side (the tail, in reverse). The
    // tyres would fight a turn on the spot, so the body is turned directly, a little each step.
    const Transform& t = body.transform();
    const float way = Mathf::Sign(drive_);
    Vector3 v = body.velocity();
    v += t.forward() * (-way * stuckBackOff - Vector3::Dot(v, t.forward()));
    body.setVelocity(v);
    const float degrees = steerCmd_ * way * stuckTurnRate * Time::fixedDeltaTime();
    body.MoveRotation(Quaternion::AngleAxis(degrees, t.up()) * body.rotation());
}

void CarController::AntiRoll(Rigidbody& body, WheelCollider* left, WheelCollider* right) const {
    if (left == nullptr || right == nullptr || antiRoll <= 0.0f) return;
    // The side that hangs lower is pulled down, the other pushed up, so the body stays level in a turn.
    const float force = (Travel(*left) - Travel(*right)) * antiRoll;
    if (left->isGrounded()) body.AddForceAtPosition(left->transform().up() * -force, left->transform().position());
    if (right->isGrounded()) body.AddForceAtPosition(right->transform().up() * force, right->transform().position());
}

void CarController::Update() {
    PlaceWheelMeshes();
    if (AudioSource* hum = engineSound.get()) {
        if (!hum->isPlaying()) hum->Play();
        // Idle at a low note; revs follow the road speed, and the throttle adds a little on top.
        const float revs = Mathf::Clamp01(speed() / Mathf::Max(maxspeed, 1.0f));
        hum->pitch = 0.6f + 0.9f * revs + 0.15f * Mathf::Abs(motor_);
    }
}

void CarController::PlaceWheelMeshes() {
    const std::array<std::pair<WheelCollider*, Transform*>, 4> wheels{{
        {FrontLeftWheelCollider.get(), FrontLeftWheelTransform.get()},
        {FrontRightWheelCollider.get(), FrontRightWheelTransform.get()},
        {RearLeftWheelCollider.get(), RearLeftWheelTransform.get()},
        {RearRightWheelCollider.get(), RearRightWheelTransform.get()},
    }};
    for (size_t i = 0; i < wheels.size(); ++i) {
        const auto [collider, mesh] = wheels[i];
        // A mesh on the collider's own object would drag the collider with it.
        if (collider == nullptr || mesh == nullptr || mesh == &collider->transform()) continue;
        Vector3 pos;
        Quaternion rot;
        collider->GetWorldPose(pos, rot);
        WheelMesh& m = meshes_[i];
        if (m.mesh.get() != mesh) {
            m.mesh = mesh;
            m.offset = Quaternion::Inverse(rot) * mesh->rotation();
        }
        mesh->SetPositionAndRotation(pos, rot * m.offset);
    }
}

void CarController::OnEnable() {
    if (dashboard) dashboard->SetActive(true);
}

void CarController::OnDisable() {
    if (dashboard) dashboard->SetActive(false);
    if (engineSound) engineSound->Stop();
    // Parked: the game also raises the mass; the brakes keep it from rolling meanwhile.
    for (WheelCollider* w : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(), RearLeftWheelCollider.get(),
                             RearRightWheelCollider.get()}) {
        if (w == nullptr) continue;
        w->motorTorque = 0.0f;
        w->steerAngle = 0.0f;
        w->brakeTorque = brakeTorque;
    }
    motor_ = steer_ = steerCmd_ = 0.0f;
    brake_ = 1.0f;
    stuckFor_ = freeingFor_ = 0.0f;
}

}  // namespace fc
