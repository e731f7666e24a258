/*
 * Applies a component's settings, forces and moves to the Bullet body in its slot, and reads
 * motion back from it. Calls reach that body through Live, or Dynamic where kinematic bodies must
 * be left out, and both flush the world's queued changes first. With no body in the world,
 * velocities and poses come from cached fields or the transform, and forces are dropped. Settings
 * such as mass are stored here and then reported with BodyChanged if a slot exists.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/physics_impl.h"
#include "engine/scene/transform.h"

namespace fc {

using detail::FromBt;
using detail::PhysicsImpl;
using detail::ToBt;

namespace detail {
// The slot is tested again after Flush because the flush may change it. A body that has a slot but
// is out of the world counts as none.
btRigidBody* PhysicsImpl::LiveBody(const Rigidbody& rb) {
    if (rb.slot_ == nullptr) return nullptr;
    Flush();
    return rb.slot_ != nullptr && rb.slot_->inWorld ? rb.slot_->body.get() : nullptr;
}
}  // namespace detail

namespace {
// Through the body's own world: no look-up of the world's systems per call.
btRigidBody* Live(const Rigidbody& rb) {
    const detail::BodySlot* slot = PhysicsImpl::SlotOf(rb);
    if (slot == nullptr) return nullptr;
    return slot->owner->LiveBody(rb);
}

// Null for a kinematic body, which is why forces, Sleep and WakeUp do nothing on one.
btRigidBody* Dynamic(const Rigidbody& rb) {
    return rb.isKinematic() ? nullptr : Live(rb);
}

// World-space inertia tensor times a vector.
btVector3 InertiaTimes(const btRigidBody& body, const btVector3& v) {
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    // Vector times matrix multiplies by the transpose, which undoes the rotation. With local
    // inertia (2, 5, 9) and a body turned 90 degrees about z, world (1, 0, 0) becomes (0, -1, 0),
    // is scaled to (0, -5, 0) and returns as (5, 0, 0).
    const btVector3 local = v * basis;  // into body axes
    const btVector3 inertia = body.getLocalInertia();
    return basis * btVector3(local.x() * inertia.x(), local.y() * inertia.y(), local.z() * inertia.z());
}
}  // namespace

void Rigidbody::OnEnable() {
    PhysicsImpl::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Find can return null, unlike the use of Get elsewhere; then there is no world to remove the
    // body from and only the pointer is cleared.
    if (PhysicsImpl* impl = PhysicsImpl::Find())
        impl->RemoveBody(*this);
    else
        slot_ = nullptr;
}

void Rigidbody::setMass(float m) {
    // Bullet treats a mass of zero as a static body, so zero and negative values are raised to a
    // tiny positive mass.
    m = std::max(m, 1e-7f);
    if (m == mass_) return;
    mass_ = m;
    if (slot_ != nullptr) PhysicsImpl::Get().BodyChanged(*this);
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == kinematic_) return;
    if (btRigidBody* body = Live(*this); body != nullptr && !kinematic_) {
        velocity_ = FromBt(body->getLinearVelocity());
        angularVelocity_ = FromBt(body->getAngularVelocity());
    }
    kinematic_ = on;
    if (on) velocity_ = angularVelocity_ = Vector3::zero();
    if (slot_ != nullptr) PhysicsImpl::Get().BodyChanged(*this);
}

void Rigidbody::setWorldOnly(bool on) {
    if (on == worldOnly_) return;
    worldOnly_ = on;
    if (slot_ != nullptr) PhysicsImpl::Get().BodyChanged(*this);
}

void Rigidbody::setDetectCollisions(bool on) {
    if (on == detectCollisions_) return;
    detectCollisions_ = on;
    if (slot_ == nullptr) return;
    PhysicsImpl& impl = PhysicsImpl::Get();
    if (!on) {
        impl.Flush();
        // The loop runs over a copy, so it holds even if ending a pair alters the slot's lists.
        // The slot is tested again afterwards for the same reason.
        std::vector<detail::ColliderSlot*> members = slot_->parts;
        members.insert(members.end(), slot_->triggers.begin(), slot_->triggers.end());
        for (detail::ColliderSlot* s : members) impl.EndPairsOf(*s->collider, this, true);
    }
    if (slot_ != nullptr) impl.BodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    const btRigidBody* body = Live(*this);
    return body != nullptr ? FromBt(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    if (kinematic_) return;
    if (btRigidBody* body = Live(*this)) {
        body->setLinearVelocity(ToBt(v));
        // Setting zero leaves a sleeping body asleep.
        if (v.sqrMagnitude() > 0.0f) body->activate(true);
    } else {
        velocity_ = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = Live(*this);
    return body != nullptr ? FromBt(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (kinematic_) return;
    if (btRigidBody* body = Live(*this)) {
        body->setAngularVelocity(ToBt(w));
        if (w.sqrMagnitude() > 0.0f) body->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

Vector3 Rigidbody::centerOfMass() const {
    if (comSet_) return com_;
    // Live is called for its flush as much as for the test, so the slot's centre is up to date
    // when read.
    if (Live(*this) != nullptr) return FromBt(slot_->com);
    return com_;
}

void Rigidbody::setCenterOfMass(Vector3 local) {
    com_ = local;
    comSet_ = true;
    if (slot_ != nullptr) PhysicsImpl::Get().BodyChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
    comSet_ = false;
    com_ = Vector3::zero();
    if (slot_ != nullptr) PhysicsImpl::Get().BodyChanged(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (const btRigidBody* body = Live(*this)) return FromBt(body->getCenterOfMassPosition());
    // Uses only the stored centre, turned by the rotation but not scaled.
    return transform().position() + transform().rotation() * com_;
}

Vector3 Rigidbody::position() const {
    if (const btRigidBody* body = Live(*this)) {
        const btTransform& t = body->getWorldTransform();
        // Bullet's origin sits at the centre of mass, so the turned offset is taken off. With com
        // (0, 1, 0), a 90 degree turn about z and origin (5, 2, 0), the result is (6, 2, 0).
        return FromBt(t.getOrigin() - t.getBasis() * slot_->com);
    }
    return transform().position();
}

void Rigidbody::setPosition(Vector3 p) {
    // Writes the transform only; the body takes up the pose when PushMoved next runs.
    transform().setPosition(p);
}

Quaternion Rigidbody::rotation() const {
    if (const btRigidBody* body = Live(*this)) return FromBt(body->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::setRotation(Quaternion q) {
    transform().setRotation(q);
}

// Waits for ApplyMoves in the next step, where a kinematic body sweeps to the target with velocity
// and a dynamic one is placed there. A later call before that step replaces the target, and a
// MoveRotation joins the same move.
void Rigidbody::MovePosition(Vector3 p) {
    if (Live(*this) == nullptr) {
        transform().setPosition(p);
        return;
    }
    slot_->owner->QueueMove(*slot_);
    slot_->movePositionSet = true;
    slot_->movePosition = ToBt(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (Live(*this) == nullptr) {
        transform().setRotation(q);
        return;
    }
    slot_->owner->QueueMove(*slot_);
    slot_->moveRotationSet = true;
    // ApplyMoves turns the centre of mass with quatRotate, which expects unit length; a quaternion
    // of length 2 would stretch the offset fourfold.
    slot_->moveRotation = ToBt(q.normalized());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = Dynamic(*this);
    if (body == nullptr) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: mass 4 and acceleration 3
            // give force 12, hence 3 again.
            body->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(f * mass_);
            break;
    }
    // Wakes the body even when the force is zero, unlike setVelocity.
    body->activate();
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* body = Dynamic(*this);
    if (body == nullptr) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body->applyTorque(InertiaTimes(*body, t));
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Writing the velocity directly skips the angular factor Bullet applies to torques, so
            // it is applied here to keep frozen axes still.
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate();
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    btRigidBody* body = Dynamic(*this);
    if (body == nullptr) return;
    const btVector3 f = ToBt(force);
    // Offset from the centre of mass in world axes; a force off the centre also spins the body.
    const btVector3 rel = ToBt(worldPoint) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            body->applyImpulse(f * mass_, rel);
            break;
    }
    body->activate();
}

void Rigidbody::AddExplosionForce(float force, Vector3 explosionPosition, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const btRigidBody* body = Dynamic(*this);
    if (body == nullptr) return;
    const Vector3 com = FromBt(body->getCenterOfMassPosition());
    // Lowering the origin tilts the push upwards but leaves the falloff alone. For a blast at
    // zero, a centre at (3, 0, 0), modifier 4, radius 10 and force 100, the direction is (0.6,
    // 0.8, 0), the falloff 0.7 and the push (42, 56, 0).
    const Vector3 origin = explosionPosition - Vector3::up() * upwardsModifier;
    const Vector3 away = com - origin;
    const float distance = Vector3::Distance(com, explosionPosition);
    if (radius > 0.0f && distance > radius) return;
    // A radius of zero or less means no limit and full force at every distance.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const Vector3 dir = away.sqrMagnitude() > 1e-10f ? away.normalized() : Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    const btRigidBody* body = Live(*this);
    if (body == nullptr) return velocity_;
    // Adds the spin's share at the point: turning at 2 about z, a point 3 along x gains 6 along y.
    return FromBt(body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = Dynamic(*this);
    return body != nullptr && !body->isActive();
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = Dynamic(*this)) {
        // Velocities are cleared first so that a later wake does not resume the old motion.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
        slot_->owner->contactsFull = true;  // asleep without a step: its contacts are read once more
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Dynamic(*this)) body->activate(true);
}

}  // namespace fc
