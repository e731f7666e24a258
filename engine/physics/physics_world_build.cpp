// The physics world: building Bullet shapes and objects for colliders and bodies.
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

// ------------------------------------------------------------------ building

btTransform PhysicsImpl::ColliderWorldTransform(const ColliderSlot& s) const {
    const Transform& t = *s.transform;
    // The centre is scaled with its sign, so a mirrored object moves its collider to the other
    // side, although BuildShape sizes the shape from absolute scale. Center (1,0,0) under scale
    // (-2,1,1) gives (-2,0,0).
    const Vector3 center = Vector3::Scale(t.lossyScale(), ColliderCenter(*s.collider));
    if (s.collider->kind() == Collider::Kind::Controller) {
        // Controllers stay upright whatever their object's rotation.
        return btTransform(btQuaternion::getIdentity(), ToBt(t.position() + t.rotation() * center));
    }
    const Quaternion q = t.rotation();
    return btTransform(ToBt(q), ToBt(t.position() + q * center));
}

// Bullet places a body by its centre of mass, so the object's position is shifted by b.com turned
// into world axes. With com (0,1,0), an object at (5,0,0) turned 90 degrees about z puts the body
// at (4,0,0). RebuildBody must have set b.com first.
btTransform PhysicsImpl::BodyWorldTransform(const BodySlot& b) const {
    const Quaternion q = b.transform->rotation();
    const btQuaternion bq = ToBt(q);
    return btTransform(bq, ToBt(b.transform->position()) + quatRotate(bq, b.com));
}

void PhysicsImpl::FlushNow() {
    // Colliders first: each finds its body (or becomes static) and marks that body for a rebuild.
    while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
        // Swapping into a local list lets the calls below queue more work without changing the
        // vector being walked; the outer loop picks that work up.
        std::vector<ColliderSlot*> colliders;
        colliders.swap(dirtyColliders);
        for (ColliderSlot* s : colliders) ResolveCollider(*s);
        std::vector<BodySlot*> bodiesToBuild;
        bodiesToBuild.swap(dirtyBodies);
        for (BodySlot* b : bodiesToBuild) RebuildBody(*b);
    }
}

// Takes the collider out of wherever it was, reads its owner, layer and trigger state afresh, and
// builds its shape. It then either joins a body's lists, to be placed by RebuildBody, or gets an
// object of its own from BuildOwnObject.
void PhysicsImpl::ResolveCollider(ColliderSlot& s) {
    s.queued = false;
    Collider& c = *s.collider;
    // This must come before s.body is overwritten, because the old owner is how DetachCollider
    // finds the lists that still hold this slot.
    DetachCollider(s);
    BodySlot* owner = nullptr;
    if (c.kind() != Collider::Kind::Controller)
        if (Rigidbody* rb = FindBody(c, true)) owner = rb->slot_;
    s.trigger = c.isTrigger;
    // The layer is cut to 0..31 to keep the shift defined; layer 8 becomes bit 256. PairFilter
    // tests this bit against the other collider's excludeMask.
    s.layerBit = 1u << (static_cast<unsigned>(c.gameObject().layer()) & 31u);
    s.excludeMask = static_cast<unsigned>(c.excludeLayers());
    // Set before BuildShape, since BuildMeshShape looks at the body to choose between a hull and
    // triangles.
    s.body = owner;
    BuildShape(s);
    s.version = s.transform->version();
    s.builtScale = s.transform->lossyScale();
    // A wheel, or a mesh with no usable triangles, has no shape. The slot is in no body list at
    // this point, so its owner is cleared to match.
    if (s.shape == nullptr) {
        s.body = nullptr;
        return;
    }
    // Triggers are kept apart from the solid parts so that they add nothing to the body's compound
    // shape, centre of mass or inertia. Neither kind gets a Bullet object here; the queued rebuild
    // does that work.
    if (owner != nullptr) {
        (s.trigger ? owner->triggers : owner->parts).push_back(&s);
        QueueBody(*owner);
        return;
    }
    s.mover = c.kind() == Collider::Kind::Controller || IsMoverObject(c.gameObject());
    BuildOwnObject(s);
}

// Undoes either placement. A body's trigger has its own object to remove, while a solid part lives
// inside the body's shape. That shape still points at the part's shape, so the queued rebuild has
// to run before the world next uses the body.
void PhysicsImpl::DetachCollider(ColliderSlot& s) {
    if (s.body != nullptr) {
        BodySlot& b = *s.body;
        std::erase(b.parts, &s);
        std::erase(b.triggers, &s);
        if (s.object != nullptr && s.object->getBroadphaseHandle() != nullptr)
            world->removeCollisionObject(s.object.get());
        s.object.reset();
        QueueBody(b);
        s.body = nullptr;
    }
    DropOwnObject(s);
}

void PhysicsImpl::DropOwnObject(ColliderSlot& s) {
    if (s.object != nullptr && s.object->getBroadphaseHandle() != nullptr) world->removeCollisionObject(s.object.get());
    s.object.reset();
    // Removes by moving the last entry into the gap: dropping A from [A, B, C] leaves [C, B], with
    // C's index now 0. Setting -1 comes last because, when the slot is itself the last entry, the
    // line above has just rewritten its own index.
    if (s.staticIndex >= 0) {
        const auto i = static_cast<size_t>(s.staticIndex);
        statics[i] = statics.back();
        statics[i]->staticIndex = s.staticIndex;
        statics.pop_back();
        s.staticIndex = -1;
    }
}

// Clears the old shape first, so any path that builds nothing leaves s.shape null, which
// ResolveCollider takes as no collider. The owned shape goes before the mesh entry because a
// scaled mesh shape refers to the shared one inside it. The volume is the part's weight in
// RebuildBody's centre of mass.
void PhysicsImpl::BuildShape(ColliderSlot& s) {
    s.ownedShape.reset();
    s.mesh.reset();
    s.shape = nullptr;
    const Collider& c = *s.collider;
    const Vector3 scale = AbsScale(*s.transform);
    switch (c.kind()) {
        case Collider::Kind::Box: {
            const Vector3 half = Vector3::Scale(static_cast<const BoxCollider&>(c).size(), scale) * 0.5f;
            const Vector3 h{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // Thin boxes need a thinner margin than Bullet's default or they lose their shape.
            const float smallest = std::max(1e-4f, std::min(h.x, std::min(h.y, h.z)));
            // The margin is a fifth of the thinnest half extent, capped at 0.04. A half extent of
            // 0.05 gives 0.01; one of 0.5 would give 0.1 and is capped.
            box->setMargin(std::min(0.04f, smallest * 0.2f));
            s.volume = 8.0f * h.x * h.y * h.z;
            s.ownedShape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            // A ball cannot stretch, so the largest axis scale wins: radius 0.5 under scale
            // (1,2,1) becomes 1.
            const float r = std::max(1e-4f, std::fabs(static_cast<const SphereCollider&>(c).radius()) * MaxOf(scale));
            s.ownedShape = std::make_unique<btSphereShape>(r);
            s.volume = 4.18879f * r * r * r;
            break;
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = std::clamp(cap.direction(), 0, 2);
            const float across = axis == 0   ? std::max(scale.y, scale.z)
                                 : axis == 1 ? std::max(scale.x, scale.z)
                                             : std::max(scale.x, scale.y);
            const float r = std::max(1e-4f, std::fabs(cap.radius()) * across);
            // The collider's height includes both round ends, but Bullet wants the distance
            // between the cap centres. Height 2 with radius 0.5 gives 1; a height of twice the
            // radius or less gives 0, a plain ball.
            const float cylinder = std::max(0.0f, std::fabs(cap.height()) * scale[axis] - 2.0f * r);
            if (axis == 0)
                s.ownedShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                s.ownedShape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                s.ownedShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            s.volume = 3.14159f * r * r * cylinder + 4.18879f * r * r * r;
            break;
        }
        case Collider::Kind::Controller: {
            const auto& cc = static_cast<const CharacterController&>(c);
            // Radius and height are taken unscaled, unlike the other kinds, although the centre
            // offset still follows the object's scale. The built values recorded below are the raw
            // ones, before the minimum radius is applied.
            const float r = std::max(1e-3f, cc.radius);
            const float cylinder = std::max(0.0f, cc.height - 2.0f * r);
            s.ownedShape = std::make_unique<btCapsuleShape>(r, cylinder);
            s.builtRadius = cc.radius;
            s.builtHeight = cc.height;
            s.volume = 3.14159f * r * r * cylinder + 4.18879f * r * r * r;
            break;
        }
        case Collider::Kind::Mesh:
            BuildMeshShape(s, scale);
            break;
        case Collider::Kind::Wheel:
            break;
    }
    // An unscaled mesh has already pointed s.shape at the shared mesh shape and owns nothing, so
    // this must not overwrite it with null.
    if (s.ownedShape != nullptr) s.shape = s.ownedShape.get();
}

void PhysicsImpl::BuildMeshShape(ColliderSlot& s, Vector3 scale) {
    const auto& mc = static_cast<const MeshCollider&>(*s.collider);
    std::shared_ptr<const CollisionMesh> mesh = mc.sharedMesh();
    if (mesh == nullptr || mesh->vertices.empty() || mesh->triangles.size() < 3) return;
    // Bullet's triangle mesh shape cannot be used on a moving dynamic body, so such a collider
    // gets a convex hull even when convex is off. A kinematic body keeps the triangles, so the
    // choice depends on the body's state at build time.
    const bool dynamic = s.body != nullptr && !s.body->rb->isKinematic();
    if (mc.convex() || dynamic) {
        auto hull = std::make_unique<btConvexHullShape>(&mesh->vertices[0].x, static_cast<int>(mesh->vertices.size()),
                                                        static_cast<int>(sizeof(Vector3)));
        hull->setLocalScaling(ToBt(scale));
        btVector3 lo, hi;
        hull->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // The bounding box stands in for the hull's true volume, so the weight of a sloping or
        // pointed hull is overstated.
        s.volume = size.x() * size.y() * size.z();
        s.ownedShape = std::move(hull);
        return;
    }
    std::shared_ptr<MeshEntry> entry;
    // Colliders with the same mesh share one triangle tree. The map holds weak references, so once
    // the last user is gone the lock gives null and the tree is built again.
    if (auto it = meshes.find(mesh.get()); it != meshes.end()) entry = it->second.lock();
    if (entry == nullptr) {
        // Bad indices would have Bullet read outside the vertex array: keep only whole, valid triangles.
        const auto n = static_cast<int>(mesh->vertices.size());
        bool valid = mesh->triangles.size() % 3 == 0;
        for (int i : mesh->triangles) valid = valid && i >= 0 && i < n;
        std::shared_ptr<const CollisionMesh> data = mesh;
        if (!valid) {
            auto fixed = std::make_shared<CollisionMesh>();
            fixed->vertices = mesh->vertices;
            // Works in whole triples, so a leftover index at the end is dropped too: 7 indices
            // give at most 2 triangles.
            for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
                const int a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
                if (a >= 0 && a < n && b >= 0 && b < n && c >= 0 && c < n)
                    fixed->triangles.insert(fixed->triangles.end(), {a, b, c});
            }
            Debug::LogWarning("MeshCollider '" + s.collider->name() +
                              "': triangles with bad vertex indices were dropped");
            if (fixed->triangles.empty()) return;
            data = fixed;
        }
        entry = std::make_shared<MeshEntry>();
        // Bullet keeps pointers into the vertex and index arrays and does not copy them, so the
        // entry has to hold the mesh data for as long as its shape lives.
        entry->mesh = data;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(data->triangles.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->triangles.data());
        part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
        part.m_numVertices = static_cast<int>(data->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(&data->vertices[0].x);
        part.m_vertexStride = static_cast<int>(sizeof(Vector3));
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        entry->arrays = std::make_unique<btTriangleIndexVertexArray>();
        entry->arrays->addIndexedMesh(part, PHY_INTEGER);
        entry->shape = std::make_unique<btBvhTriangleMeshShape>(entry->arrays.get(), true);
        meshes[mesh.get()] = entry;
    }
    s.mesh = entry;
    if (std::fabs(scale.x - 1) < 1e-5f && std::fabs(scale.y - 1) < 1e-5f && std::fabs(scale.z - 1) < 1e-5f) {
        s.shape = entry->shape.get();
    } else {
        // The scale goes in a light wrapper around the shared tree, so colliders of different
        // sizes need no tree of their own.
        s.ownedShape = std::make_unique<btScaledBvhTriangleMeshShape>(entry->shape.get(), ToBt(scale));
    }
    btVector3 lo, hi;
    // In the scaled case s.shape is still null here, because BuildShape fills it in after this
    // returns.
    s.shape != nullptr ? s.shape->getAabb(btTransform::getIdentity(), lo, hi)
                       : s.ownedShape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    s.volume = size.x() * size.y() * size.z();
}

void PhysicsImpl::BuildOwnObject(ColliderSlot& s) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape);
    const btTransform t = ColliderWorldTransform(s);
    obj->setWorldTransform(t);
    obj->setInterpolationWorldTransform(t);
    int cf = s.mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) cf |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(cf);
    // A mover stays active so that its contacts keep being processed; a fixed object is marked
    // asleep so that it does not count as active.
    obj->forceActivationState(s.mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setUserPointer(&s);
    // PairFilter reads these: the flags say what moves or triggers, index 2 is the owning body's
    // id with 0 for none, and index 3 tells which slot type the user pointer holds.
    obj->setUserIndex((s.mover ? kMover : 0) | (s.trigger ? kTrigger : 0));
    obj->setUserIndex2(0);
    obj->setUserIndex3(kOwnerCollider);
    // Both sides of a pair must accept each other. Only colliders that are not movers carry
    // kGroupStatic, so a controller with blocksBodies off, whose mask is kGroupStatic, passes
    // through bodies and other movers.
    int group = s.mover ? kGroupAll : (kGroupAll | kGroupStatic), mask = -1;
    if (s.collider->kind() == Collider::Kind::Controller &&
        !static_cast<CharacterController*>(s.collider)->blocksBodies) {
        group = kGroupWorldOnly;
        mask = kGroupStatic;
    }
    world->addCollisionObject(obj.get(), group, mask);
    s.object = std::move(obj);
    s.movedAt = stepIndex + 1;  // a new object: pairs with the old one are not carried over
    ++wakes;
    // Despite its name, the list holds movers as well as fixed colliders.
    s.staticIndex = static_cast<int>(statics.size());
    statics.push_back(&s);
    // A sleeping body would not notice a fixed collider that appears against it, so those nearby
    // are woken.
    if (!s.mover && !stepping) WakeBodiesNear(*s.object);
}

void PhysicsImpl::WakeBodiesNear(const btCollisionObject& obj) {
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    // The dynamic bodies whose broadphase boxes the object's box meets, as a query of the broadphase
    // would find them; there are far fewer bodies than objects in the trees.
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (BodySlot* b : bodies) {
        if (!b->inWorld || (b->body->getUserIndex() & kDynamic) == 0) continue;
        // The cast requires the world's broadphase to be Bullet's btDbvt kind, whose proxies carry
        // the tree leaf read below.
        const auto* proxy = static_cast<const btDbvtProxy*>(b->body->getBroadphaseHandle());
        if (proxy != nullptr && Intersect(proxy->leaf->volume, box)) b->body->activate(true);
    }
}

void PhysicsImpl::RemoveBodyFromWorld(BodySlot& b) {
    // Constraints refer to the body, so they go before it leaves the world. The body object is
    // kept for reuse, and the trigger slots stay listed so that RebuildBody can make their objects
    // again.
    if (b.body != nullptr && b.body->getNumConstraintRefs() > 0) DropJointsOf(*b.body);
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
    for (ColliderSlot* s : b.triggers) {
        if (s->object != nullptr && s->object->getBroadphaseHandle() != nullptr)
            world->removeCollisionObject(s->object.get());
        s->object.reset();
    }
}

void PhysicsImpl::RebuildBody(BodySlot& b) {
    b.queued = false;
    Rigidbody& rb = *b.rb;
    btVector3 linear = ToBt(rb.velocity_), angular = ToBt(rb.angularVelocity_);
    // Bullet holds the current velocities while the body is in the world; otherwise the
    // Rigidbody's stored ones are used. This has to be read before RemoveBodyFromWorld clears
    // inWorld.
    if (b.inWorld) {
        linear = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
    }
    RemoveBodyFromWorld(b);

    const Quaternion q = b.transform->rotation();
    const btTransform objectPose(ToBt(q), ToBt(b.transform->position()));
    const btTransform toBody = objectPose.inverse();
    std::vector<btTransform> rel;
    rel.reserve(b.parts.size());
    btVector3 weighted(0, 0, 0);
    float volume = 0.0f;
    for (ColliderSlot* s : b.parts) {
        // The object's pose carries no scale, so these offsets are in world units: a part at
        // (12,1,0) on an unrotated object at (10,0,0) gets (2,1,0).
        rel.push_back(toBody * ColliderWorldTransform(*s));
        weighted += rel.back().getOrigin() * s->volume;
        volume += s->volume;
    }
    if (rb.comSet_) {
        b.com = ToBt(rb.com_);
    } else if (volume > 1e-12f) {
        // Parts of volume 1 at x = 0 and volume 3 at x = 4 put the centre at x = 3. Below, their
        // local offsets become -3 and 1.
        b.com = weighted / volume;
    } else {
        b.com = btVector3(0, 0, 0);
        // With no usable volume, the plain average of the part positions is used. With no parts
        // the loop does not run, so nothing is divided by zero.
        for (const btTransform& t : rel) b.com += t.getOrigin() / static_cast<btScalar>(rel.size());
    }
    const btTransform fromCom(btQuaternion::getIdentity(), -b.com);
    for (size_t i = 0; i < b.parts.size(); ++i) b.parts[i]->local = fromCom * rel[i];

    btCollisionShape* shape = &b.empty;
    b.compound.reset();
    // A lone part whose centre is the centre of mass and which is not turned against the body can
    // be used directly, sparing a compound.
    if (b.parts.size() == 1 && IsIdentity(b.parts[0]->local)) {
        shape = b.parts[0]->shape;
    } else if (!b.parts.empty()) {
        b.compound = std::make_unique<btCompoundShape>(b.parts.size() > 8, static_cast<int>(b.parts.size()));
        for (ColliderSlot* s : b.parts) b.compound->addChildShape(s->local, s->shape);
        shape = b.compound.get();
    }

    const bool kinematic = rb.kinematic_;
    // Bullet takes zero mass to mean immovable, so a dynamic body is kept just above it.
    const float mass = kinematic ? 0.0f : std::max(rb.mass_, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (b.parts.empty())
            inertia = btVector3(1, 1, 1) * (mass * 0.1f);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    if (b.body == nullptr) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    btRigidBody& body = *b.body;
    b.layerBit = 1u << (static_cast<unsigned>(rb.gameObject().layer()) & 31u);
    // The body may be reused from an earlier build, and setMassProps marks a zero-mass body
    // static. Clearing these flags lets a kinematic body be purely kinematic and a dynamic one
    // respond again. This precedes addRigidBody, which reads the flags.
    int cf = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(cf);
    body.setUserPointer(&b);
    body.setUserIndex(kinematic ? kMover : (kMover | kDynamic));
    body.setUserIndex2(b.id);
    body.setUserIndex3(kOwnerBody);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    const btTransform pose = BodyWorldTransform(b);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    // Group and mask 0 pair with nothing, yet the body stays in the world and still moves.
    const bool collides = rb.detectCollisions_ && !b.parts.empty();
    const int group = !collides ? 0 : rb.worldOnly_ ? kGroupWorldOnly : kGroupAll;
    const int mask = !collides ? 0 : rb.worldOnly_ ? kGroupStatic : -1;
    world->addRigidBody(&body, group, mask);
    b.inWorld = true;
    if (!kinematic) {
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
    } else {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    // Forgets which settings were last applied, so that none of them is taken as still in force on
    // the rebuilt body.
    b.appliedDrag = b.appliedAngularDrag = b.appliedDt = -1;
    b.appliedConstraints = b.appliedGravity = -1;
    ApplyBodySettings(b, Time::fixedDeltaTime());

    for (ColliderSlot* s : b.triggers) {
        // Measured from the centre of mass like the parts, so pose * local gives back the
        // collider's own world pose. Sharing b.id keeps the trigger from pairing with its own
        // body.
        s->local = fromCom * (toBody * ColliderWorldTransform(*s));
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(s->shape);
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        obj->forceActivationState(DISABLE_DEACTIVATION);
        obj->setUserPointer(s);
        obj->setUserIndex(kMover | kTrigger);
        obj->setUserIndex2(b.id);
        obj->setUserIndex3(kOwnerCollider);
        obj->setWorldTransform(pose * s->local);
        // Unlike the body itself, a trigger needs no solid parts to take part, so a body with
        // triggers alone still senses others.
        world->addCollisionObject(obj.get(), rb.detectCollisions_ ? (rb.worldOnly_ ? kGroupWorldOnly : kGroupAll) : 0,
                                  rb.detectCollisions_ ? (rb.worldOnly_ ? kGroupStatic : -1) : 0);
        s->object = std::move(obj);
    }
    // Records the transform versions these poses were built from; a different version later means
    // the transform has changed since.
    b.version = b.transform->version();
    for (ColliderSlot* s : b.parts) s->version = s->transform->version();
    for (ColliderSlot* s : b.triggers) s->version = s->transform->version();
}

}  // namespace detail

}  // namespace fc
