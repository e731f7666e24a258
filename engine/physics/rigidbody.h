#pragma once
// A body simulated by the physics world. Its colliders are those on its object
// and on child objects that have no nearer body. Poses are written back to the
// transform after every step; moving the transform by code teleports the body
// (a kinematic body follows its transform instead).
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

namespace detail {
struct BodySlot;
struct PhysicsImpl;
}  // namespace detail

enum class ForceMode {
    Force,          // newtons, over the step
    Acceleration,   // m/s², over the step, ignores mass
    Impulse,        // N·s, at once
    VelocityChange  // m/s, at once, ignores mass
};

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody final : public Component {
public:
    // Applied to the simulation at every step.
    float drag = 0.0f;  // linear: the velocity loses drag·dt of itself per step
    float angularDrag = 0.05f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    float mass() const { return mass_; }
    void setMass(float m);
    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool on);
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool on);
    // Meets static colliders alone (the ground, walls, static triggers): other
    // bodies, characters, moving triggers and ray casts pass through it. For
    // what only lies about, such as a ragdoll, so it never shoves the game along.
    bool worldOnly() const { return worldOnly_; }
    void setWorldOnly(bool on);

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world space
    void setAngularVelocity(Vector3 w);

    // Local to the body's transform (rotation and position, not scale). Computed
    // from the colliders until set.
    Vector3 centerOfMass() const;
    void setCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The body's pose; setting it teleports, like setting the transform.
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    // Kinematic bodies move there during the next step, carrying what they push;
    // dynamic bodies are teleported at the next step.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // Pushes away from a point, weaker with distance, none beyond radius.
    void AddExplosionForce(float force, Vector3 explosionPosition, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() final;
    void OnDisable() final;

private:
    friend struct detail::PhysicsImpl;
    detail::BodySlot* slot_ = nullptr;
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool detectCollisions_ = true;
    bool worldOnly_ = false;
    bool comSet_ = false;
    Vector3 com_{};
    Vector3 velocity_{};  // held while the body is out of the world
    Vector3 angularVelocity_{};
};

}  // namespace fc
