#pragma once
// A raycast suspension wheel on the body found in its parents. Each step it
// casts from its transform (the wheel centre at full compression) down its
// transform's -Y axis, springs the body up by the suspension load and pushes
// it along the ground by tyre forces read from the friction curves. The wheel
// spins by its own inertia (mass, radius) under motor, brake and tyre torque.
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace fc {

class Rigidbody;

namespace detail {
struct PhysicsImpl;
}

struct JointSpring {
    float spring = 0.0f;          // N per metre away from the target
    float damper = 0.0f;          // N per m/s of suspension travel
    float targetPosition = 0.0f;  // rest point along the travel: 0 fully extended, 1 fully compressed
};

// Grip as a function of slip: rises to the extremum, falls to the asymptote and
// stays there. Values are multiples of the wheel load, scaled by stiffness.
struct WheelFrictionCurve {
    float extremumSlip = 1.0f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    float Evaluate(float slip) const;
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;         // suspension load, newtons
    float forwardSlip = 0.0f;   // (ground speed - wheel speed) / the larger: negative accelerating, positive braking
    float sidewaysSlip = 0.0f;  // slip angle in radians, positive sliding to the right
    Collider* collider = nullptr;
};

class WheelCollider final : public Collider {
public:
    Vector3 center{};
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    float mass = 20.0f;
    float wheelDampingRate = 0.25f;
    float forceAppPointDistance = 0.0f;  // tyre forces act this far above the contact point
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0.0f;  // N·m, positive drives forward
    float brakeTorque = 0.0f;  // N·m
    float steerAngle = 0.0f;   // degrees about the wheel's up axis, positive turns right

    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Where to draw the wheel: at its place on the suspension, steered and spun.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The load this wheel carries of its body's mass, kilograms.
    float sprungMass() const { return sprungMass_; }

    Kind kind() const override { return Kind::Wheel; }

private:
    friend struct detail::PhysicsImpl;
    float angularVelocity_ = 0.0f;  // rad/s about the axle
    float rpm_ = 0.0f;
    float spinAngle_ = 0.0f;  // degrees, for the drawn pose
    float travel_ = 0.0f;     // current distance from full compression to the wheel centre
    float sprungMass_ = 0.0f;
    bool grounded_ = false;
    WheelHit hit_;
    Ref<Rigidbody> body_;  // cached attachedRigidbody
};

}  // namespace fc
