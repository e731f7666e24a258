/*
 * Simulates a car on four wheel colliders that Start builds from the visible wheels. Update
 * measures the speed and reads the shift keys. Each physics step, FixedUpdate takes the input,
 * picks a gear, shifts the centre of mass and smooths wantedRPM, then Wheels brakes, poses the
 * visible wheels and sets torque and steering. Grip, revs and centre of mass carry over from step
 * to step, so the order of the stages matters.
 */
#include "game/firetruck/vehicle_control.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"

namespace firecity {

namespace {

using fc::Mathf;
using fc::Vector3;

// Indices into wheels and Particle; the array of visible wheels in Start must keep this order.
constexpr int kFR = 0, kFL = 1, kBR = 2, kBL = 3;
constexpr float kRedline = 5500.0f;
constexpr float kLimiterRPM = 5200.0f;
constexpr float kBrakeLightOn = 8.0f;
// Smallest grip divisor: at rest brackF starts at 0, and stiffness / 0 would
// hand the tyres an infinite grip (and NaN forces).
constexpr float kMinGripDivisor = 0.1f;

bool IsBack(int i) {
    return i == kBR || i == kBL;
}

// The radius of a visible wheel: half the height of what it draws, in its own units.
float MeasuredRadius(const fc::Transform& wheel, float fallback) {
    float best = 0.0f;
    for (const fc::Renderer* r : wheel.gameObject().GetComponentsInChildren<fc::Renderer>()) {
        best = std::max(best, r->bounds().extents.y);
    }
    // Dividing by the scale undoes the world size: an extent of 0.8 at scale 2 gives 0.4. A wheel
    // that draws nothing, or is scaled almost to zero, keeps the fallback.
    const float scale = std::fabs(wheel.lossyScale().y);
    if (best <= 0.0f || scale <= 1e-6f) return fallback;
    return best / scale;
}

}  // namespace

fc::Rigidbody* VehicleControl::Body() const {
    return GetComponent<fc::Rigidbody>();
}

float VehicleControl::GripDivisor() const {
    return std::max(brackF, kMinGripDivisor);
}

// The controller and the cameras must name the same car, and that name can't be empty. An unset
// checkForActive doesn't block input.
bool VehicleControl::TakesInput() const {
    if (!control || !cameras || cameras->name_car.empty()) return false;
    if (control->name_car != cameras->name_car) return false;
    return !checkForActive || checkForActive->activeInHierarchy();
}

VehicleControl::WheelData VehicleControl::SetWheelParams(fc::Transform* wheel, float maxSteer, bool motor,
                                                         float /*curY*/) {
    WheelData data;
    if (wheel == nullptr) return data;
    fc::GameObject* go = fc::GameObject::Create("WheelCollider");
    // Parented to the car and not to the visible wheel, so the wheel's rolling doesn't turn the
    // collider.
    go->transform().SetParent(&transform());
    go->transform().setPosition(wheel->position());
    go->transform().setEulerAngles(transform().eulerAngles());
    go->transform().setLocalScale(wheel->localScale());
    auto* col = go->AddComponent<fc::WheelCollider>();
    col->radius = MeasuredRadius(*wheel, col->radius);
    col->motorTorque = 0;
    data.transform = wheel;
    data.go = go;
    data.col = col;
    data.startPos = go->transform().localPosition();
    data.maxSteer = maxSteer;
    data.motor = motor;
    // The resting height is later the upper limit for the visible wheel in Wheels.
    data.curY = wheel->localPosition().y;
    return data;
}

void VehicleControl::Start() {
    const bool front = wheelDrive == JWheelDrive::Front || wheelDrive == JWheelDrive::All;
    const bool back = wheelDrive == JWheelDrive::Back || wheelDrive == JWheelDrive::All;
    const std::array<fc::Transform*, 4> visible{wheelFR.get(), wheelFL.get(), wheelBR.get(), wheelBL.get()};
    for (int i = 0; i < 4; ++i) {
        if (visible[static_cast<size_t>(i)] == nullptr) {
            // Leaving here keeps built_ false, so FixedUpdate does nothing for a car that lacks a
            // wheel.
            fc::Debug::LogError("wheel not connected to script!");
            return;
        }
        const bool isBack = IsBack(i);
        // Only the front pair gets a steering angle, while wheelDrive decides which pairs are
        // driven.
        wheels[static_cast<size_t>(i)] =
            SetWheelParams(visible[static_cast<size_t>(i)], isBack ? 0.0f : maxSteerAngle, isBack ? back : front, 0.0f);
    }
    for (WheelData& w : wheels) {
        fc::WheelCollider& col = *w.col;
        col.suspensionDistance = suspensionDistance;
        col.suspensionSpring.spring = springs;
        col.suspensionSpring.damper = dampers;
        if (!AutomaticWheelRadius) col.radius = wheelRadius;
        col.mass = wheelWeight;
        col.forwardFriction.extremumSlip = 2;
        col.forwardFriction.asymptoteSlip = 20;
        col.forwardFriction.asymptoteValue = 5000;
        col.forwardFriction.stiffness = stiffness;
        col.sidewaysFriction.asymptoteSlip = 2;
        col.sidewaysFriction.asymptoteValue = 7500;
        col.sidewaysFriction.stiffness = stiffness;
    }
    audioSource = GetComponent<fc::AudioSource>();
    if (!audioSource)
        fc::Debug::Log("No audio source, add one to the car with looping engine noise (but can be turned off");
    built_ = true;
}

void VehicleControl::Update() {
    // Metres per second to km/h: 10 becomes 36. The speed limits below are in this unit.
    if (const fc::Rigidbody* body = Body()) speed = body->velocity().magnitude() * 3.6f;
    if (fc::Input::GetKeyDown(fc::KeyCode::PageUp)) ShiftUp();
    if (fc::Input::GetKeyDown(fc::KeyCode::PageDown)) ShiftDown();
}

void VehicleControl::ShiftUp() {
    const float now = fc::Time::timeSinceLevelLoad();
    if (now < shiftDelay || currentGear >= static_cast<int>(gears.size()) - 1) return;
    if (switchGear && !switchGear->isPlaying()) switchGear->Play();
    // Both directions share this lock: after an upshift at 10 s, no shift is accepted before 11 s.
    shiftDelay = now + 1.0f;
    currentGear += 1;
}

void VehicleControl::ShiftDown() {
    const float now = fc::Time::timeSinceLevelLoad();
    if (now < shiftDelay || currentGear <= 0) return;
    if (switchGear && !switchGear->isPlaying()) switchGear->Play();
    currentGear -= 1;
    // A downshift locks for only a tenth of a second, so several can follow quickly.
    shiftDelay = now + 0.1f;
}

void VehicleControl::FixedUpdate() {
    fc::Rigidbody* body = Body();
    if (!built_ || body == nullptr) return;
    const float dt = fc::Time::fixedDeltaTime();
    // Applies the centre worked out in the preceding step; the code below prepares the next one.
    body->setCenterOfMass(shiftCentre);

    float accel = 0.0f;
    bool brake = false;
    float steer = 0.0f;
    if (TakesInput()) {
        accel = control->accel;
        brake = control->brake > 0.5f;
        steer = fc::Input::acceleration().x * 3.2f;
    }

    if (carSteer) carSteer->setLocalEulerAngles({0, 0, steer * -80.0f});

    // The lamps also light on a car that is almost standing. Each step closes a tenth of the gap,
    // so from 0 they go to 0.8 and then 1.52.
    const float lampTarget = (brake || accel < 0 || speed < 1) ? kBrakeLightOn : 0.0f;
    for (const auto& lamp : brakeLights) {
        if (lamp) lamp->intensity = Mathf::Lerp(lamp->intensity, lampTarget, 0.1f);
    }

    // Changing between gears 0 and 1 waits until the car is below 5 km/h. The rev-based downshift
    // starts at gear 2, so low revs alone can't drop the car into gear 0.
    if (automatic) {
        if (accel < 0 && currentGear == 1) {
            if (speed < 5) ShiftDown();
        } else if (accel > 0 && currentGear == 0) {
            if (speed < 5) ShiftUp();
        } else if (!brake && accel > 0 && motorRPM > shiftUpRPM) {
            ShiftUp();
        } else if (motorRPM < shiftDownRPM && currentGear >= 2) {
            ShiftDown();
        }
    }

    if (currentGear == 0) {
        shiftCentre.z = accel / -3.0f;
        // Wheels treats a negative accel as braking. In gear 0 the sign is flipped, so pulling
        // back drives and pushing forward brakes. The ratio must be negative for this: with
        // gears[0] at -10 the flip holds below 100 km/h, and above that pulling back brakes.
        if (speed < gears[0] * -10.0f) accel = -accel;
    } else {
        // The shift shrinks in higher gears: full accel gives -0.5 in gear 1 and -0.25 in gear 2.
        shiftCentre.z = (accel / static_cast<float>(currentGear)) * -0.5f;
    }
    shiftCentre.x = -Mathf::Clamp(steer * speed / 100.0f, -0.1f, 0.1f);

    // Closes a tenth of the gap each step: full accel from rest gives 550, then 1045, on the way
    // to 5500.
    wantedRPM = accel * kRedline * 0.1f + wantedRPM * 0.9f;
    Wheels(accel, brake, steer, dt);
}

// Takes two passes over the wheels, because the torque in the second needs motorRPM, which
// averages the driven wheels read in the first.
void VehicleControl::Wheels(float accel, bool brake, float steer, float dt) {
    float rpmSum = 0.0f;
    int driven = 0;
    const float scaleX = std::max(std::fabs(transform().lossyScale().x), 1e-6f);
    for (int i = 0; i < 4; ++i) {
        WheelData& w = wheels[static_cast<size_t>(i)];
        fc::WheelCollider* col = w.col.get();
        fc::Transform* visible = w.transform.get();
        if (col == nullptr || visible == nullptr) continue;
        if (w.motor) {
            if (!brake || currentGear > 1) {
                rpmSum += col->rpm();
            } else {
                // Braked in gear 0 or 1, the revs come from accel and not from the wheels, and the
                // centre of mass rocks between -0.5 and 0.5 from the next step on.
                rpmSum += accel * idleRPM;
                shiftCentre.z = rpmSum > 1 ? Mathf::PingPong(fc::Time::time() * accel * 10.0f, 1.0f) - 0.5f : 0.0f;
            }
            driven += 1;
        }
        const bool braking = brake || accel < 0;
        if (braking) {
            // A negative accel brakes all four wheels, the brake alone just the back pair.
            if (accel < 0 || IsBack(i)) {
                // A higher brackF means less grip, so accelerating against the brake heads for 10,
                // more slippery than the 5 of plain braking.
                if (brake && accel > 0) {
                    brackF = Mathf::Lerp(brackF, 10.0f, accel * dt);
                } else {
                    brackF = Mathf::Lerp(brackF, 5.0f, 0.2f * dt);
                }
                wantedRPM = 0;
                col->brakeTorque = brakeTorque;
                // Goes back to the last unbraked angle each step, so the drawn wheel looks locked.
                w.rotation = curRotation;
            }
        } else {
            // Also replaces the torque left by braking. Without accel, 200 slows the car gently;
            // with it, 1 hardly resists.
            col->brakeTorque = accel == 0 ? 200.0f : 1.0f;
            if (speed <= 1) {
                brackF = Mathf::Lerp(brackF, 0.0f, 0.01f);
            } else if (speed <= 20) {
                brackF = Mathf::Lerp(brackF, 3.0f, 0.01f);
            } else {
                brackF = Mathf::Lerp(brackF, 1.0f, 0.01f);
            }
            curRotation = w.rotation;
        }

        // A brackF of 5 leaves a fifth of the stiffness, while one at or near 0 counts as 0.1 and
        // gives ten times as much.
        const float grip = stiffness / GripDivisor();
        col->forwardFriction.extremumSlip = 2;
        col->forwardFriction.asymptoteSlip = 20;
        col->forwardFriction.asymptoteValue = 5000;
        col->forwardFriction.stiffness = grip;
        col->sidewaysFriction.stiffness = grip;

        // At 60 rpm a step of 0.02 s turns the wheel 7.2 degrees.
        w.rotation = Mathf::Repeat(w.rotation + dt * col->rpm() * 360.0f / 60.0f, 360.0f);
        visible->setLocalEulerAngles({w.rotation, col->steerAngle, 0});

        Vector3 local = visible->localPosition();
        fc::WheelHit hit;
        if (col->GetGroundHit(hit)) {
            // Made once for each wheel, at its first ground contact, then reused for the skid
            // sound.
            if (brakeParticle && !Particle[static_cast<size_t>(i)]) {
                fc::GameObject* fx = brakeParticle.Instantiate(visible->position(), fc::Quaternion::identity());
                fx->setName("WheelParticle");
                fx->transform().SetParent(&transform());
                auto* sound = fx->AddComponent<fc::AudioSource>();
                sound->clip = brakeSound;
                sound->playOnAwake = false;
                Particle[static_cast<size_t>(i)] = fx;
            }
            if (fc::GameObject* fx = Particle[static_cast<size_t>(i)].get()) {
                if (auto* sound = fx->GetComponent<fc::AudioSource>()) {
                    const bool skidding = (brake || accel < 0 || brackF > 3) && speed > 10;
                    if (skidding && (IsBack(i) || accel < 0)) {
                        if (!sound->isPlaying()) sound->Play();
                        // Full volume from 25 km/h up; the other branch fades it by a tenth per
                        // step.
                        sound->volume = Mathf::Clamp(speed / 25.0f, 0.0f, 1.0f);
                    } else if ((!brake && accel >= 0 && brackF <= 3) || speed <= 10) {
                        sound->volume = Mathf::Lerp(sound->volume, 0.0f, 0.1f);
                    }
                }
            }
            // Height of the wheel's centre over the contact point along the car's up axis. At 0.5
            // with a radius of 0.4 the wheel drops by 0.1 to touch the ground.
            const float d = Vector3::Dot(visible->position() - hit.point, transform().up()) / scaleX;
            local.y = Mathf::Clamp(local.y - (d - col->radius), -10.0f, w.curY);
        } else {
            // Off the ground, the wheel hangs at the full suspension travel.
            local.y = w.startPos.y - suspensionDistance;
        }
        visible->setLocalPosition(local);
    }

    // With one driven wheel the sum is already the average, and with none it is 0, so nothing is
    // divided by zero.
    const float average = driven >= 2 ? rpmSum / static_cast<float>(driven) : rpmSum;
    motorRPM = 0.95f * motorRPM + 0.05f * std::fabs(average * gears[static_cast<size_t>(currentGear)]);
    // Falling back to 5200 makes the revs bounce at the limit instead of sticking there.
    if (motorRPM > kRedline) motorRPM = kLimiterRPM;
    const int last = static_cast<int>(efficiencyTable.size()) - 1;
    // With a step of 250, 3100 rpm reads entry 12; higher revs than the table covers use its last
    // entry. The table must not be empty.
    const int band = std::clamp(static_cast<int>(motorRPM / efficiencyTableStep), 0, last);

    for (WheelData& w : wheels) {
        fc::WheelCollider* col = w.col.get();
        if (col == nullptr) continue;
        if (w.motor) {
            // A wheel already turning faster than wanted gets no torque; braking has set wantedRPM
            // to 0, which cuts the drive.
            if (std::fabs(wantedRPM) < std::fabs(col->rpm())) {
                col->motorTorque = 0;
            } else if (!brake) {
                // Nine tenths of the last torque carry over, so a steady term of 100 builds up as
                // 100, 190, 271, towards 1000.
                col->motorTorque = torque * gears[static_cast<size_t>(currentGear)] *
                                       efficiencyTable[static_cast<size_t>(band)] * accel +
                                   0.9f * col->motorTorque;
            }
        }
        if (!brake) {
            // Steering narrows with speed: at scale 1 and a maxSteerAngle of 30, the full angle
            // holds up to 30 km/h and is halved at 60.
            col->steerAngle = steer * w.maxSteer / Mathf::Clamp(speed / scaleX / maxSteerAngle, 1.0f, maxSteerAngle);
        } else {
            // Under the brake the angle isn't reduced for speed, but closes only a fiftieth of the
            // gap per step.
            col->steerAngle = Mathf::Lerp(col->steerAngle, steer * w.maxSteer, 0.02f);
        }
    }

    if (audioSource) {
        // The pitch is 1 up to idle and 1.5 at shiftUpRPM.
        audioSource->pitch = Mathf::Clamp(((motorRPM - idleRPM) / (shiftUpRPM - idleRPM)) * 0.5f + 1.0f, 1.0f, 10.0f);
        audioSource->volume = Mathf::MoveTowards(audioSource->volume, 1.0f, 0.02f);
    }
}

}  // namespace firecity
