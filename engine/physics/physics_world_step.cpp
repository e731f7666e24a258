// The physics world: a fixed step, with moved transforms pushed in before it and
// dynamic bodies written back after it.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/physics_world_shared.h"
#include "engine/physics/physics_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace fc {
namespace detail {

// ------------------------------------------------------------------ stepping

void PhysicsImpl::ApplyBodySettings(BodySlot& b, float dt) {
    const Rigidbody& rb = *b.rb;
    if (rb.kinematic_ || !b.inWorld) return;
    btRigidBody& body = *b.body;
    if (rb.drag != b.appliedDrag || rb.angularDrag != b.appliedAngularDrag || dt != b.appliedDt) {
        body.setDamping(DragToDamping(rb.drag, dt), DragToDamping(rb.angularDrag, dt));
        b.appliedDrag = rb.drag;
        b.appliedAngularDrag = rb.angularDrag;
        b.appliedDt = dt;
    }
    const int constraints = static_cast<int>(rb.constraints);
    if (constraints != b.appliedConstraints) {
        auto axis = [&](RigidbodyConstraints flag) { return HasFlag(rb.constraints, flag) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                       axis(RigidbodyConstraints::FreezePositionY),
                                       axis(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                        axis(RigidbodyConstraints::FreezeRotationY),
                                        axis(RigidbodyConstraints::FreezeRotationZ)));
        b.appliedConstraints = constraints;
    }
    const int useGravity = rb.useGravity ? 1 : 0;
    if (useGravity != b.appliedGravity || b.appliedGravityEpoch != gravityEpoch) {
        body.setGravity(useGravity != 0 ? gravity : btVector3(0, 0, 0));
        b.appliedGravity = useGravity;
        b.appliedGravityEpoch = gravityEpoch;
    }
}

void PhysicsImpl::PushBody(BodySlot& b) {
    btRigidBody& body = *b.body;
    const btTransform pose = BodyWorldTransform(b);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (!b.rb->kinematic_) body.activate(true);
    world->updateSingleAabb(&body);
    PlaceTriggers(b);
}

void PhysicsImpl::PlaceTriggers(BodySlot& b) {
    const btTransform& pose = b.body->getWorldTransform();
    for (ColliderSlot* s : b.triggers)
        if (s->object != nullptr) s->object->setWorldTransform(pose * s->local);
}

namespace {
// Whether the shape takes up the same space at both poses.
bool SameSpace(const btCollisionShape& shape, const btTransform& was, const btTransform& now) {
    if (!(was.getOrigin() == now.getOrigin())) return false;
    return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE || was.getBasis() == now.getBasis();
}
}  // namespace

void PhysicsImpl::PushMoved() {
    const unsigned long long changes = Transform::changeCount();
    if (changes != syncedChanges) {
        syncedChanges = changes;
        // Only the watched transforms that moved, visited in the order of the
        // lists themselves, as a scan of every collider and body would.
        movedStatics.clear();
        movedBodies.clear();
        if (!moveLog.empty()) {
            for (Transform* t : moveLog.Take())
                for (const auto& comp : t->gameObject().components()) {
                    if (IsA<Collider>(*comp)) {
                        ColliderSlot* s = SlotOf(static_cast<const Collider&>(*comp));
                        if (s == nullptr || s->transform != t) continue;
                        if (s->body != nullptr) {
                            movedBodies.push_back(s->body);
                        } else if (s->staticIndex >= 0 && statics[static_cast<size_t>(s->staticIndex)] == s) {
                            movedStatics.push_back(s);
                        }
                    } else if (IsA<Rigidbody>(*comp)) {
                        if (BodySlot* b = SlotOf(static_cast<const Rigidbody&>(*comp))) movedBodies.push_back(b);
                    }
                }
            std::sort(movedStatics.begin(), movedStatics.end(),
                      [](const ColliderSlot* x, const ColliderSlot* y) { return x->staticIndex < y->staticIndex; });
            movedStatics.erase(std::unique(movedStatics.begin(), movedStatics.end()), movedStatics.end());
            std::sort(movedBodies.begin(), movedBodies.end(),
                      [](const BodySlot* x, const BodySlot* y) { return x->index < y->index; });
            movedBodies.erase(std::unique(movedBodies.begin(), movedBodies.end()), movedBodies.end());
        }
        for (ColliderSlot* slot : movedStatics) {
            ColliderSlot& s = *slot;
            const unsigned v = s.transform->version();
            if (v == s.version) continue;
            s.version = v;
            if (s.collider->kind() != Collider::Kind::Controller) {
                if (FindBody(*s.collider, true) != nullptr || !(s.transform->lossyScale() == s.builtScale)) {
                    QueueCollider(s);  // now part of a body, or resized
                    continue;
                }
            }
            const btTransform t = ColliderWorldTransform(s);
            // A ball turned about its centre (a pickup facing the player) fills the same space: what
            // touches it still does, so its pairs may rest on. The bodies about it are woken all the same,
            // as any static collider set by code wakes them.
            const bool sameSpace = SameSpace(*s.object->getCollisionShape(), s.object->getWorldTransform(), t);
            if (!sameSpace) s.movedAt = stepIndex + 1;
            s.object->setWorldTransform(t);
            s.object->setInterpolationWorldTransform(t);
            world->updateSingleAabb(s.object.get());
            // A mover's pairs never rest (see StillTouching), so its moves wake nothing.
            if (!s.mover) {
                if (!sameSpace) ++wakes;
                WakeBodiesNear(*s.object);
            }
        }
        for (BodySlot* b : movedBodies) {
            if (!b->inWorld) continue;
            bool rebuild = false;
            auto checkPart = [&](ColliderSlot* s) {
                if (s->transform == b->transform) return;
                const unsigned v = s->transform->version();
                if (v == s->version) return;
                s->version = v;
                if (!s->transform->IsChildOf(b->transform) || !(s->transform->lossyScale() == s->builtScale)) {
                    QueueCollider(*s);
                    return;
                }
                const btTransform objectPose(ToBt(b->transform->rotation()), ToBt(b->transform->position()));
                const btTransform local = btTransform(btQuaternion::getIdentity(), -b->com) *
                                          (objectPose.inverse() * ColliderWorldTransform(*s));
                if (!SamePose(local, s->local)) rebuild = true;
            };
            for (ColliderSlot* s : b->parts) checkPart(s);
            for (ColliderSlot* s : b->triggers) checkPart(s);
            if (rebuild) QueueBody(*b);
            const unsigned v = b->transform->version();
            if (v != b->version) {
                b->version = v;
                PushBody(*b);
            }
        }
    }
    for (CharacterController* cc : controllers) {
        ColliderSlot* s = cc->slot_;
        if (s != nullptr && (s->builtRadius != cc->radius || s->builtHeight != cc->height)) QueueCollider(*s);
    }
}

void PhysicsImpl::QueueMove(BodySlot& b) {
    b.hasMove = true;
    if (b.moveQueued) return;
    b.moveQueued = true;
    moves.push_back(&b);
}

void PhysicsImpl::ApplyMoves() {
    for (BodySlot* b : movedLast) b->movedThisStep = false;
    movedLast.clear();
    // A body out of the world keeps its move for when it is back.
    size_t kept = 0;
    for (BodySlot* b : moves) {
        if (!b->hasMove || !b->inWorld) {
            if (b->hasMove)
                moves[kept++] = b;
            else
                b->moveQueued = false;
            continue;
        }
        b->hasMove = false;
        b->moveQueued = false;
        btRigidBody& body = *b->body;
        const btTransform& now = body.getWorldTransform();
        const btQuaternion rot = b->moveRotationSet ? b->moveRotation : now.getRotation();
        const btVector3 origin = b->movePositionSet ? b->movePosition : now.getOrigin() - now.getBasis() * b->com;
        const btTransform target(rot, origin + quatRotate(rot, b->com));
        b->movePositionSet = b->moveRotationSet = false;
        if (b->rb->kinematic_) {
            // The step turns the difference into velocity, so the body carries what it pushes.
            body.setWorldTransform(target);
        } else {
            body.setCenterOfMassTransform(target);
            body.setInterpolationWorldTransform(target);
            body.activate(true);
        }
        b->movedThisStep = true;
        movedLast.push_back(b);
        PlaceTriggers(*b);
    }
    moves.resize(kept);
}

// Bodies asleep cost nothing here: a sleeping body neither moves nor feels its
// drag, gravity or frozen axes, so they are applied when it is awake, at the
// start of the step or, when something touching it wakes it, before the solver.
void PhysicsImpl::SettleAwake(bool woken) {
    const btAlignedObjectArray<btRigidBody*>& live = world->getNonStaticRigidBodies();
    for (int i = 0; i < live.size(); ++i) {
        btRigidBody* body = live[i];
        if (!body->isActive() || body->getUserIndex3() != kOwnerBody) continue;
        auto* b = static_cast<BodySlot*>(body->getUserPointer());
        if (b->settingsStep == stepIndex) continue;
        b->settingsStep = stepIndex;
        ApplyBodySettings(*b, stepDt);
        if (woken) continue;  // lay still until now
        b->preStepVelocity = body->getLinearVelocity();
        b->velocityStep = stepIndex;
    }
}

void PhysicsImpl::CollectAwake() {
    awake.clear();
    const btAlignedObjectArray<btRigidBody*>& live = world->getNonStaticRigidBodies();
    bool ordered = true;
    for (int i = 0; i < live.size(); ++i) {
        const btRigidBody* body = live[i];
        if (!body->isActive() || body->getUserIndex3() != kOwnerBody) continue;
        auto* b = static_cast<BodySlot*>(body->getUserPointer());
        if (!awake.empty() && awake.back()->index > b->index) ordered = false;
        awake.push_back(b);
    }
    // Written back in the bodies' own order, as a body nested in another's
    // object must come after it.
    if (!ordered)
        std::sort(awake.begin(), awake.end(), [](const BodySlot* x, const BodySlot* y) { return x->index < y->index; });
}

void PhysicsImpl::WriteBack() {
    // Only what Bullet kept awake moved; a kinematic body is always awake.
    for (BodySlot* b : awake) {
        btRigidBody& body = *b->body;
        if (b->quietSince != kAwake) {
            b->quietSince = kAwake;
            ++wakes;
        }
        if (b->rb->kinematic_ && !b->movedThisStep) continue;
        const btTransform& t = body.getWorldTransform();
        const Vector3 position = FromBt(t.getOrigin() - t.getBasis() * b->com);
        b->transform->SetPositionAndRotation(position, FromBt(t.getRotation()));
        b->version = b->transform->version();
        for (ColliderSlot* s : b->parts) s->version = s->transform->version();
        for (ColliderSlot* s : b->triggers) s->version = s->transform->version();
        PlaceTriggers(*b);
    }
    awake.clear();
}

void PhysicsImpl::PrepareNearQuery() {
    if (!autoSyncTransforms) return;
    Flush();
    if (Transform::changeCount() != syncedChanges) {
        PushMoved();
        Flush();
    }
}

void PhysicsImpl::PrepareQuery() {
    if (!autoSyncTransforms) return;
    PrepareNearQuery();
    if (aabbsStale) {
        // The step moved bodies after it last boxed them.
        world->updateAabbs();
        aabbsStale = false;
    }
}

void PhysicsImpl::Step(float dt) {
    if (dt <= 0.0f) return;
    stepping = true;
    Flush();
    PushMoved();
    Flush();
    SyncJoints();
    ApplyMoves();
    stepDt = dt;
    SettleAwake(false);
    UpdateWheels(dt);
    world->stepSimulation(dt, 0, dt);
    WriteBack();
    syncedChanges = Transform::changeCount();
    aabbsStale = true;
    ++stepIndex;
    CollectContacts();
    stepping = false;
    DispatchEvents();
}

}  // namespace detail

void detail::StepWorld::calculateSimulationIslands() {
    btDiscreteDynamicsWorld::calculateSimulationIslands();
    owner->SettleAwake(true);
}

void detail::StepWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void detail::StepWorld::synchronizeMotionStates() {
    owner->CollectAwake();
}

}  // namespace fc
