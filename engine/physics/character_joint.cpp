// Joints: the component and the cone-twist constraints behind it.
#include "engine/physics/character_joint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"

namespace fc {

using detail::PhysicsImpl;
using detail::ToBt;

bool CharacterJoint::isConnected() const {
    return slot_ != nullptr && slot_->constraint != nullptr;
}

void CharacterJoint::OnEnable() {
    PhysicsImpl::Get().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (PhysicsImpl* impl = PhysicsImpl::Find())
        impl->RemoveJoint(*this);
    else
        slot_ = nullptr;
}

namespace detail {
namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

// The body's constraint-ready rigid body: registered, enabled, in the world.
btRigidBody* Joinable(const Rigidbody* rb) {
    if (rb == nullptr || !rb->isActiveAndEnabled() || rb->destroyRequested()) return nullptr;
    BodySlot* slot = PhysicsImpl::SlotOf(*rb);
    return slot != nullptr && slot->inWorld ? slot->body.get() : nullptr;
}

btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// The joint's frame in world space: at the anchor, x along the twist axis, y along the swing axis.
btTransform WorldFrame(const CharacterJoint& j) {
    const Transform& t = j.transform();
    btVector3 x = ToBt(t.TransformDirection(j.axis));
    if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(t.TransformDirection(j.swingAxis));
    y -= x * x.dot(y);
    if (y.length2() < 1e-12f) {
        // The swing axis lies along the twist axis: any square direction will do.
        btVector3 unused;
        btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(t.TransformPoint(j.anchor)));
}

}  // namespace

void PhysicsImpl::AddJoint(CharacterJoint& j) {
    if (j.slot_ != nullptr) return;
    auto* s = new JointSlot;
    s->joint = &j;
    j.slot_ = s;
    joints.push_back(s);
}

void PhysicsImpl::RemoveJoint(CharacterJoint& j) {
    JointSlot* s = j.slot_;
    if (s == nullptr) return;
    Unjoin(*s);
    std::erase(joints, s);
    j.slot_ = nullptr;
    delete s;
}

void PhysicsImpl::Unjoin(JointSlot& j) {
    if (j.constraint == nullptr) return;
    world->removeConstraint(j.constraint.get());
    // The bodies may sleep with the constraint gone; let them feel its loss.
    if (j.a != nullptr) j.a->activate(true);
    if (j.b != nullptr) j.b->activate(true);
    j.constraint.reset();
    j.a = j.b = nullptr;
}

void PhysicsImpl::DropJointsOf(const btRigidBody& body) {
    for (JointSlot* j : joints)
        if (j->constraint != nullptr && (j->a == &body || j->b == &body)) Unjoin(*j);
}

void PhysicsImpl::SyncJoints() {
    for (JointSlot* j : joints) {
        CharacterJoint& joint = *j->joint;
        const Rigidbody* ownRb = joint.GetComponent<Rigidbody>();
        const Rigidbody* otherRb = joint.connectedBody.get();
        btRigidBody* a = Joinable(ownRb);
        btRigidBody* b = Joinable(otherRb);
        if (a == nullptr || b == nullptr || a == b || (a->getInvMass() == 0 && b->getInvMass() == 0)) {
            Unjoin(*j);
            continue;
        }
        if (j->constraint == nullptr || j->a != a || j->b != b) {
            Unjoin(*j);
            if (!j->framed || j->framedA != ownRb || j->framedB != otherRb) {
                const btTransform world = WorldFrame(joint);
                j->localA = ObjectPose(ownRb->transform()).inverse() * world;
                j->localB = ObjectPose(otherRb->transform()).inverse() * world;
                j->framed = true;
                j->framedA = ownRb;
                j->framedB = otherRb;
            }
            // Bullet's frames are in each body's centre-of-mass space.
            const btTransform inA = btTransform(btQuaternion::getIdentity(), -SlotOf(*ownRb)->com) * j->localA;
            // The connected body's frame turned to the middle of the swing, so the range may lie to one side.
            const btTransform centre(btQuaternion(btVector3(0, 1, 0), joint.swing1Centre * kDegrees));
            const btTransform inB =
                btTransform(btQuaternion::getIdentity(), -SlotOf(*otherRb)->com) * j->localB * centre;
            j->constraint = std::make_unique<btConeTwistConstraint>(*a, *b, inA, inB);
            j->a = a;
            j->b = b;
            world->addConstraint(j->constraint.get(), true);
            a->activate(true);
            b->activate(true);
        }
        // Limits are read every step, so tuning them live works.
        const float softness = std::clamp(joint.limitSoftness, 0.0f, 1.0f);
        // Bullet's first swing span is about the frame's z, the second about its y (the swing axis).
        j->constraint->setLimit(std::max(joint.swing2Limit, 0.0f) * kDegrees,
                                std::max(joint.swing1Limit, 0.0f) * kDegrees,
                                std::max(joint.twistLimit, 0.0f) * kDegrees, softness);
    }
}

}  // namespace detail
}  // namespace fc
