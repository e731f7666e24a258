#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/physics_mover.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/transform.h"

namespace fc {
namespace detail {
namespace {

// Pairs worth a narrow phase: anything touching a dynamic body, and a trigger
// meeting something that moves. Static against static never pairs.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int ownerA = a->getUserIndex2();
        if (ownerA != 0 && ownerA == b->getUserIndex2()) return false;
        const int flags = a->getUserIndex() | b->getUserIndex();
        if ((flags & kDynamic) != 0) return true;
        return (flags & kTrigger) != 0 && (flags & kMover) != 0;
    }
};

struct WakeCallback final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj->getUserIndex3() == kOwnerBody && (obj->getUserIndex() & kDynamic) != 0) obj->activate(true);
        return true;
    }
};

constexpr size_t kNone = ~size_t{0};
constexpr float kTouchDistance = 0.005f;  // a new contact closer than this counts as a collision
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

float DragToDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    const float keep = 1.0f - drag * dt;
    if (keep <= 0.0f) return 1.0f;
    return 1.0f - std::pow(keep, 1.0f / dt);
}

Vector3 AbsScale(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float MaxOf(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-8f) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(qa.dot(qb)) > 1.0f - 1e-6f;
}

bool IsIdentity(const btTransform& t) {
    return SamePose(t, btTransform::getIdentity());
}

Vector3 ColliderCenter(const Collider& c) {
    switch (c.kind()) {
        case Collider::Kind::Box:
            return static_cast<const BoxCollider&>(c).center();
        case Collider::Kind::Sphere:
            return static_cast<const SphereCollider&>(c).center();
        case Collider::Kind::Capsule:
            return static_cast<const CapsuleCollider&>(c).center();
        case Collider::Kind::Controller:
            return static_cast<const CharacterController&>(c).center;
        case Collider::Kind::Wheel:
            return static_cast<const WheelCollider&>(c).center;
        case Collider::Kind::Mesh:
            break;
    }
    return {};
}

std::uint64_t PairKey(int lo, int hi) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lo)) << 32) | static_cast<std::uint32_t>(hi);
}

Rigidbody* OwnerRb(const Collider& c);

bool Dying(const GameObject& go) {
    for (const Transform* t = &go.transform(); t != nullptr; t = t->parent())
        if (t->gameObject().destroyRequested()) return true;
    return false;
}

template <class F>
void SendTo(GameObject& go, F& f) {
    if (!go.activeInHierarchy() || Dying(go)) return;
    const auto& comps = go.components();
    // Index loop: a callback may add components.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* comp = comps[i].get();
        if (comp->isActiveAndEnabled()) f(*comp);
    }
}

template <class F>
void SendToReceivers(Collider& c, Rigidbody* rb, F f) {
    GameObject& own = c.gameObject();
    SendTo(own, f);
    if (rb != nullptr && &rb->gameObject() != &own) SendTo(rb->gameObject(), f);
}

}  // namespace

// A mover (an agent, say) carries the colliders of its child objects along too.
bool IsMoverObject(const GameObject& go) {
    for (const Transform* t = &go.transform(); t != nullptr; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (comp->enabled() && dynamic_cast<const PhysicsMover*>(comp.get()) != nullptr) return true;
    return false;
}

// The nearest enabled body in the collider's object and its parents.
Rigidbody* FindBody(const Component& c, bool registeredOnly) {
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb == nullptr || !rb->enabled() || rb->destroyRequested()) continue;
            if (registeredOnly && !PhysicsImpl::IsRegistered(*rb)) continue;
            return rb;
        }
    }
    return nullptr;
}

// ------------------------------------------------------------------ lifetime

PhysicsImpl::PhysicsImpl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(gravity);
    // Static colliders sleep; only what moves needs its box refreshed each step.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsImpl::~PhysicsImpl() {
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    for (BodySlot* b : bodies) {
        if (b->rb != nullptr) b->rb->slot_ = nullptr;
        delete b;
    }
    std::vector<ColliderSlot*> all = statics;
    all.insert(all.end(), dirtyColliders.begin(), dirtyColliders.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (ColliderSlot* s : all) {
        if (s->collider != nullptr) s->collider->slot_ = nullptr;
        delete s;
    }
}

PhysicsImpl& PhysicsImpl::Get() {
    return World::Get().System<PhysicsWorld>().impl();
}

PhysicsImpl* PhysicsImpl::Find() {
    if (!World::Exists()) return nullptr;
    PhysicsWorld* pw = World::Get().FindSystem<PhysicsWorld>();
    return pw != nullptr ? &pw->impl() : nullptr;
}

bool PhysicsImpl::IsRegistered(const Rigidbody& rb) {
    return rb.slot_ != nullptr;
}
BodySlot* PhysicsImpl::SlotOf(const Rigidbody& rb) {
    return rb.slot_;
}
ColliderSlot* PhysicsImpl::SlotOf(const Collider& c) {
    return c.slot_;
}

// ------------------------------------------------------------------ registration

void PhysicsImpl::QueueCollider(ColliderSlot& s) {
    if (s.queued) return;
    s.queued = true;
    dirtyColliders.push_back(&s);
}

void PhysicsImpl::QueueBody(BodySlot& b) {
    if (b.queued) return;
    b.queued = true;
    dirtyBodies.push_back(&b);
}

void PhysicsImpl::AddCollider(Collider& c) {
    if (c.kind() == Collider::Kind::Wheel) {
        AddWheel(static_cast<WheelCollider&>(c));
        return;
    }
    if (c.slot_ != nullptr) return;
    auto* s = new ColliderSlot;
    s->collider = &c;
    s->transform = &c.transform();
    c.slot_ = s;
    QueueCollider(*s);
    if (c.kind() == Collider::Kind::Controller) controllers.push_back(static_cast<CharacterController*>(&c));
}

void PhysicsImpl::RemoveCollider(Collider& c) {
    if (c.kind() == Collider::Kind::Wheel) {
        RemoveWheel(static_cast<WheelCollider&>(c));
        return;
    }
    ColliderSlot* s = c.slot_;
    if (s == nullptr) return;
    Rigidbody* rb = s->body != nullptr ? s->body->rb : nullptr;
    DetachCollider(*s);
    if (s->queued) std::erase(dirtyColliders, s);
    if (c.kind() == Collider::Kind::Controller) std::erase(controllers, static_cast<CharacterController*>(&c));
    delete s;
    c.slot_ = nullptr;
    EndPairsOf(c, rb, true);
}

void PhysicsImpl::AddBody(Rigidbody& rb) {
    if (rb.slot_ != nullptr) return;
    auto* b = new BodySlot;
    b->rb = &rb;
    b->transform = &rb.transform();
    b->id = nextBodyId++;
    b->index = static_cast<int>(bodies.size());
    bodies.push_back(b);
    rb.slot_ = b;
    QueueBody(*b);
    // Colliders below that were static or on an outer body now belong here.
    for (Collider* c : rb.GetComponentsInChildren<Collider>())
        if (c->slot_ != nullptr) QueueCollider(*c->slot_);
}

void PhysicsImpl::RemoveBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (b == nullptr) return;
    if (b->inWorld && !rb.kinematic_) {
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    RemoveBodyFromWorld(*b);
    std::vector<ColliderSlot*> members = b->parts;
    members.insert(members.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderSlot* s : members) {
        s->body = nullptr;
        s->object.reset();
        QueueCollider(*s);
    }
    if (b->queued) std::erase(dirtyBodies, b);
    bodies[static_cast<size_t>(b->index)] = bodies.back();
    bodies[static_cast<size_t>(b->index)]->index = b->index;
    bodies.pop_back();
    rb.slot_ = nullptr;
    delete b;
}

void PhysicsImpl::ShapeChanged(Collider& c) {
    if (c.slot_ != nullptr) QueueCollider(*c.slot_);
}

void PhysicsImpl::BodyChanged(Rigidbody& rb) {
    if (rb.slot_ == nullptr) return;
    QueueBody(*rb.slot_);
    // A mesh on a body turns into its hull when the body becomes dynamic.
    for (ColliderSlot* s : rb.slot_->parts)
        if (s->collider->kind() == Collider::Kind::Mesh) QueueCollider(*s);
}

void PhysicsImpl::TriggerChanged(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (s == nullptr) return;
    EndPairsOf(c, s->body != nullptr ? s->body->rb : nullptr, true);
    QueueCollider(*s);
}

void PhysicsImpl::RefreshMovers(GameObject& go) {
    for (Collider* c : go.GetComponentsInChildren<Collider>(true))
        if (c->slot_ != nullptr) QueueCollider(*c->slot_);
}

// ------------------------------------------------------------------ building

btTransform PhysicsImpl::ColliderWorldTransform(const ColliderSlot& s) const {
    const Transform& t = *s.transform;
    const Vector3 center = Vector3::Scale(t.lossyScale(), ColliderCenter(*s.collider));
    if (s.collider->kind() == Collider::Kind::Controller) {
        // Controllers stay upright whatever their object's rotation.
        return btTransform(btQuaternion::getIdentity(), ToBt(t.position() + t.rotation() * center));
    }
    const Quaternion q = t.rotation();
    return btTransform(ToBt(q), ToBt(t.position() + q * center));
}

btTransform PhysicsImpl::BodyWorldTransform(const BodySlot& b) const {
    const Quaternion q = b.transform->rotation();
    const btQuaternion bq = ToBt(q);
    return btTransform(bq, ToBt(b.transform->position()) + quatRotate(bq, b.com));
}

void PhysicsImpl::FlushNow() {
    // Colliders first: each finds its body (or becomes static) and marks that body for a rebuild.
    while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
        std::vector<ColliderSlot*> colliders;
        colliders.swap(dirtyColliders);
        for (ColliderSlot* s : colliders) ResolveCollider(*s);
        std::vector<BodySlot*> bodiesToBuild;
        bodiesToBuild.swap(dirtyBodies);
        for (BodySlot* b : bodiesToBuild) RebuildBody(*b);
    }
}

void PhysicsImpl::ResolveCollider(ColliderSlot& s) {
    s.queued = false;
    Collider& c = *s.collider;
    DetachCollider(s);
    BodySlot* owner = nullptr;
    if (c.kind() != Collider::Kind::Controller)
        if (Rigidbody* rb = FindBody(c, true)) owner = rb->slot_;
    s.trigger = c.isTrigger;
    s.body = owner;
    BuildShape(s);
    s.version = s.transform->version();
    s.builtScale = s.transform->lossyScale();
    if (s.shape == nullptr) {
        s.body = nullptr;
        return;
    }
    if (owner != nullptr) {
        (s.trigger ? owner->triggers : owner->parts).push_back(&s);
        QueueBody(*owner);
        return;
    }
    s.mover = c.kind() == Collider::Kind::Controller || IsMoverObject(c.gameObject());
    BuildOwnObject(s);
}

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
    if (s.staticIndex >= 0) {
        const auto i = static_cast<size_t>(s.staticIndex);
        statics[i] = statics.back();
        statics[i]->staticIndex = s.staticIndex;
        statics.pop_back();
        s.staticIndex = -1;
    }
}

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
            box->setMargin(std::min(0.04f, smallest * 0.2f));
            s.volume = 8.0f * h.x * h.y * h.z;
            s.ownedShape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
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
    if (s.ownedShape != nullptr) s.shape = s.ownedShape.get();
}

void PhysicsImpl::BuildMeshShape(ColliderSlot& s, Vector3 scale) {
    const auto& mc = static_cast<const MeshCollider&>(*s.collider);
    std::shared_ptr<const CollisionMesh> mesh = mc.sharedMesh();
    if (mesh == nullptr || mesh->vertices.empty() || mesh->triangles.size() < 3) return;
    const bool dynamic = s.body != nullptr && !s.body->rb->isKinematic();
    if (mc.convex() || dynamic) {
        auto hull = std::make_unique<btConvexHullShape>(&mesh->vertices[0].x, static_cast<int>(mesh->vertices.size()),
                                                        static_cast<int>(sizeof(Vector3)));
        hull->setLocalScaling(ToBt(scale));
        btVector3 lo, hi;
        hull->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        s.volume = size.x() * size.y() * size.z();
        s.ownedShape = std::move(hull);
        return;
    }
    std::shared_ptr<MeshEntry> entry;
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
        s.ownedShape = std::make_unique<btScaledBvhTriangleMeshShape>(entry->shape.get(), ToBt(scale));
    }
    btVector3 lo, hi;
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
    obj->forceActivationState(s.mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setUserPointer(&s);
    obj->setUserIndex((s.mover ? kMover : 0) | (s.trigger ? kTrigger : 0));
    obj->setUserIndex2(0);
    obj->setUserIndex3(kOwnerCollider);
    world->addCollisionObject(obj.get(), 1, -1);
    s.object = std::move(obj);
    s.staticIndex = static_cast<int>(statics.size());
    statics.push_back(&s);
    if (!s.mover && !stepping) WakeBodiesNear(*s.object);
}

void PhysicsImpl::WakeBodiesNear(const btCollisionObject& obj) {
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    WakeCallback cb;
    broadphase->aabbTest(lo, hi, cb);
}

void PhysicsImpl::RemoveBodyFromWorld(BodySlot& b) {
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
        rel.push_back(toBody * ColliderWorldTransform(*s));
        weighted += rel.back().getOrigin() * s->volume;
        volume += s->volume;
    }
    if (rb.comSet_) {
        b.com = ToBt(rb.com_);
    } else if (volume > 1e-12f) {
        b.com = weighted / volume;
    } else {
        b.com = btVector3(0, 0, 0);
        for (const btTransform& t : rel) b.com += t.getOrigin() / static_cast<btScalar>(rel.size());
    }
    const btTransform fromCom(btQuaternion::getIdentity(), -b.com);
    for (size_t i = 0; i < b.parts.size(); ++i) b.parts[i]->local = fromCom * rel[i];

    btCollisionShape* shape = &b.empty;
    b.compound.reset();
    if (b.parts.size() == 1 && IsIdentity(b.parts[0]->local)) {
        shape = b.parts[0]->shape;
    } else if (!b.parts.empty()) {
        b.compound = std::make_unique<btCompoundShape>(b.parts.size() > 8, static_cast<int>(b.parts.size()));
        for (ColliderSlot* s : b.parts) b.compound->addChildShape(s->local, s->shape);
        shape = b.compound.get();
    }

    const bool kinematic = rb.kinematic_;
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
    const bool collides = rb.detectCollisions_ && !b.parts.empty();
    world->addRigidBody(&body, collides ? 1 : 0, collides ? -1 : 0);
    b.inWorld = true;
    if (!kinematic) {
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
    } else {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    b.appliedDrag = b.appliedAngularDrag = b.appliedDt = -1;
    b.appliedConstraints = b.appliedGravity = -1;
    ApplyBodySettings(b, Time::fixedDeltaTime());

    for (ColliderSlot* s : b.triggers) {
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
        world->addCollisionObject(obj.get(), rb.detectCollisions_ ? 1 : 0, rb.detectCollisions_ ? -1 : 0);
        s->object = std::move(obj);
    }
    b.version = b.transform->version();
    for (ColliderSlot* s : b.parts) s->version = s->transform->version();
    for (ColliderSlot* s : b.triggers) s->version = s->transform->version();
}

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

void PhysicsImpl::PushMoved() {
    const unsigned long long changes = Transform::changeCount();
    if (changes != syncedChanges) {
        syncedChanges = changes;
        // A flat scan: colliders that did not move cost one compare each.
        for (size_t i = 0; i < statics.size(); ++i) {
            ColliderSlot& s = *statics[i];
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
            s.object->setWorldTransform(t);
            s.object->setInterpolationWorldTransform(t);
            world->updateSingleAabb(s.object.get());
            if (!s.mover) WakeBodiesNear(*s.object);
        }
        for (BodySlot* b : bodies) {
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

void PhysicsImpl::ApplyMoves() {
    for (BodySlot* b : bodies) {
        b->movedThisStep = false;
        if (!b->hasMove || !b->inWorld) continue;
        b->hasMove = false;
        btRigidBody& body = *b->body;
        const btTransform& now = body.getWorldTransform();
        const btQuaternion rot = b->moveRotationSet ? b->moveRotation : now.getRotation();
        const btVector3 origin = b->movePositionSet ? b->movePosition : now.getOrigin() - now.getBasis() * b->com;
        const btTransform target(rot, origin + quatRotate(rot, b->com));
        b->movePositionSet = b->moveRotationSet = false;
        if (b->rb->kinematic_) {
            // The step turns the difference into velocity, so the body carries what it pushes.
            body.setWorldTransform(target);
            b->movedThisStep = true;
        } else {
            body.setCenterOfMassTransform(target);
            body.setInterpolationWorldTransform(target);
            body.activate(true);
            b->movedThisStep = true;
        }
        PlaceTriggers(*b);
    }
}

void PhysicsImpl::WriteBack() {
    for (BodySlot* b : bodies) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        if (b->rb->kinematic_ ? !b->movedThisStep : !body.isActive()) continue;
        const btTransform& t = body.getWorldTransform();
        const Vector3 position = FromBt(t.getOrigin() - t.getBasis() * b->com);
        b->transform->SetPositionAndRotation(position, FromBt(t.getRotation()));
        b->version = b->transform->version();
        for (ColliderSlot* s : b->parts) s->version = s->transform->version();
        for (ColliderSlot* s : b->triggers) s->version = s->transform->version();
        PlaceTriggers(*b);
    }
}

void PhysicsImpl::PrepareQuery() {
    Flush();
    if (Transform::changeCount() != syncedChanges) {
        PushMoved();
        Flush();
    }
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
    ApplyMoves();
    for (BodySlot* b : bodies) {
        ApplyBodySettings(*b, dt);
        if (b->inWorld) b->preStepVelocity = b->body->getLinearVelocity();
    }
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

// ------------------------------------------------------------------ contacts

bool PhysicsImpl::IsSingleCollider(const btCollisionObject* obj) const {
    return obj->getUserIndex3() != kOwnerBody || static_cast<const BodySlot*>(obj->getUserPointer())->parts.size() <= 1;
}

Collider* PhysicsImpl::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    if (obj == nullptr) return nullptr;
    if (obj->getUserIndex3() == kOwnerCollider)
        return static_cast<const ColliderSlot*>(obj->getUserPointer())->collider;
    if (obj->getUserIndex3() != kOwnerBody) return nullptr;
    const auto* b = static_cast<const BodySlot*>(obj->getUserPointer());
    if (b->parts.empty()) return nullptr;
    const size_t i =
        childIndex >= 0 && static_cast<size_t>(childIndex) < b->parts.size() ? static_cast<size_t>(childIndex) : 0;
    return b->parts[i]->collider;
}

namespace {
Rigidbody* OwnerRb(const Collider& c) {
    const ColliderSlot* s = PhysicsImpl::SlotOf(c);
    return s != nullptr && s->body != nullptr ? s->body->rb : nullptr;
}

btVector3 VelocityOf(const Collider& c) {
    const ColliderSlot* s = PhysicsImpl::SlotOf(c);
    if (s != nullptr && s->body != nullptr) return s->body->preStepVelocity;
    if (c.kind() == Collider::Kind::Controller) return ToBt(static_cast<const CharacterController&>(c).velocity());
    return {0, 0, 0};
}
}  // namespace

PairState* PhysicsImpl::FindPair(std::uint64_t key) {
    auto it = pairIndex.find(key);
    return it == pairIndex.end() ? nullptr : &pairs[it->second];
}

void PhysicsImpl::ErasePair(std::uint64_t key) {
    auto it = pairIndex.find(key);
    if (it == pairIndex.end()) return;
    const size_t i = it->second;
    pairIndex.erase(it);
    if (i + 1 != pairs.size()) {
        pairs[i] = pairs.back();
        pairIndex[pairs[i].key] = i;
    }
    pairs.pop_back();
}

void PhysicsImpl::CollectContacts() {
    events_.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Most objects are one collider: name it once, not per contact point.
        const bool single0 = IsSingleCollider(o0), single1 = IsSingleCollider(o1);
        Collider* const fixed0 = single0 ? ColliderOf(o0, -1) : nullptr;
        Collider* const fixed1 = single1 ? ColliderOf(o1, -1) : nullptr;
        std::uint64_t lastKey = 0;
        size_t lastEnter = kNone;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            const float distance = pt.getDistance();
            if (trigger && distance >= 0.0f) continue;
            Collider* c0 = single0 ? fixed0 : ColliderOf(o0, pt.m_index0);
            Collider* c1 = single1 ? fixed1 : ColliderOf(o1, pt.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            const bool swapped = c1->GetInstanceID() < c0->GetInstanceID();
            Collider* a = swapped ? c1 : c0;
            Collider* b = swapped ? c0 : c1;
            const std::uint64_t key = PairKey(a->GetInstanceID(), b->GetInstanceID());
            auto contact = [&] {
                const btVector3 n = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                return ContactPoint{FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f), FromBt(n), a, b,
                                    distance};
            };
            if (key == lastKey) {
                if (lastEnter != kNone && events_[lastEnter].key == key)
                    events_[lastEnter].contacts.push_back(contact());
                continue;
            }
            lastKey = key;
            lastEnter = kNone;
            PairState* p = FindPair(key);
            if (p == nullptr) {
                if (!trigger && distance > kTouchDistance) {
                    lastKey = 0;  // a later point of this manifold may touch
                    continue;
                }
                pairIndex[key] = pairs.size();
                pairs.push_back({key, a, b, trigger, false, stepIndex});
                Event ev{trigger ? Event::Enter : Event::Contact, key, FromBt(VelocityOf(*b) - VelocityOf(*a)), {}};
                if (!trigger) ev.contacts.push_back(contact());
                events_.push_back(std::move(ev));
                if (!trigger) lastEnter = events_.size() - 1;
            } else if (p->lastSeen != stepIndex) {
                p->lastSeen = stepIndex;
                if (p->trigger && !p->exiting) events_.push_back({Event::Stay, key, {}, {}});
            }
        }
    }
    for (size_t i = 0; i < pairs.size();) {
        PairState& p = pairs[i];
        if (p.lastSeen == stepIndex || p.exiting) {
            ++i;
        } else if (p.trigger) {
            p.exiting = true;
            events_.push_back({Event::Exit, p.key, {}, {}});
            ++i;
        } else {
            ErasePair(p.key);
        }
    }
}

namespace {
Collision MakeCollision(Collider& self, Collider& other, Vector3 relativeVelocity,
                        const std::vector<ContactPoint>& contacts, bool flip) {
    Collision c;
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.rigidbody = OwnerRb(other);
    c.transform = c.rigidbody != nullptr ? &c.rigidbody->transform() : &other.transform();
    c.relativeVelocity = relativeVelocity;
    c.contacts.reserve(contacts.size());
    for (ContactPoint p : contacts) {
        if (flip) p.normal = -p.normal;
        p.thisCollider = &self;
        p.otherCollider = &other;
        c.contacts.push_back(p);
    }
    return c;
}
}  // namespace

void PhysicsImpl::DispatchEvents() {
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& ev : events) {
        PairState* p = FindPair(ev.key);
        if (p == nullptr) continue;
        Collider* a = p->a;
        Collider* b = p->b;
        switch (ev.kind) {
            case Event::Enter:
            case Event::Stay: {
                if (p->exiting) break;
                const bool enter = ev.kind == Event::Enter;
                SendToReceivers(*a, OwnerRb(*a),
                                [&](Component& c) { enter ? c.OnTriggerEnter(*b) : c.OnTriggerStay(*b); });
                if (FindPair(ev.key) == nullptr) break;
                SendToReceivers(*b, OwnerRb(*b),
                                [&](Component& c) { enter ? c.OnTriggerEnter(*a) : c.OnTriggerStay(*a); });
                break;
            }
            case Event::Exit: {
                if (!p->exiting) break;
                ErasePair(ev.key);
                SendToReceivers(*a, OwnerRb(*a), [&](Component& c) { c.OnTriggerExit(*b); });
                SendToReceivers(*b, OwnerRb(*b), [&](Component& c) { c.OnTriggerExit(*a); });
                break;
            }
            case Event::Contact: {
                Collision forA = MakeCollision(*a, *b, ev.relativeVelocity, ev.contacts, false);
                SendToReceivers(*a, OwnerRb(*a), [&](Component& c) { c.OnCollisionEnter(forA); });
                if (FindPair(ev.key) == nullptr) break;
                Collision forB = MakeCollision(*b, *a, -ev.relativeVelocity, ev.contacts, true);
                SendToReceivers(*b, OwnerRb(*b), [&](Component& c) { c.OnCollisionEnter(forB); });
                break;
            }
        }
    }
}

void PhysicsImpl::EndPairsOf(Collider& c, Rigidbody* ownRb, bool notify) {
    std::vector<PairState> ended;
    for (const PairState& p : pairs)
        if (p.a == &c || p.b == &c) ended.push_back(p);
    for (const PairState& p : ended) ErasePair(p.key);
    if (!notify) return;
    for (const PairState& p : ended) {
        if (!p.trigger) continue;
        Collider& other = p.a == &c ? *p.b : *p.a;
        SendToReceivers(other, OwnerRb(other), [&](Component& comp) { comp.OnTriggerExit(c); });
        SendToReceivers(c, ownRb, [&](Component& comp) { comp.OnTriggerExit(other); });
    }
}

}  // namespace detail

// ------------------------------------------------------------------ PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::PhysicsImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    if (autoSimulation) impl_->Step(dt);
}

void PhysicsWorld::Simulate(float dt) {
    if (dt > 0.0f) impl_->Step(dt);
}

Vector3 PhysicsWorld::gravity() const {
    return detail::FromBt(impl_->gravity);
}

void PhysicsWorld::setGravity(Vector3 g) {
    impl_->gravity = detail::ToBt(g);
    impl_->world->setGravity(impl_->gravity);
    ++impl_->gravityEpoch;
    for (detail::BodySlot* b : impl_->bodies)
        if (b->inWorld) b->body->activate(true);
}

void PhysicsWorld::RefreshMovers(GameObject& object) {
    impl_->RefreshMovers(object);
}

bool PhysicsWorld::IsMover(const Collider& collider) {
    if (const detail::ColliderSlot* s = detail::PhysicsImpl::SlotOf(collider))
        if (s->body != nullptr || (s->object != nullptr && s->mover)) return true;
    return collider.kind() == Collider::Kind::Controller || detail::IsMoverObject(collider.gameObject()) ||
           detail::FindBody(collider, false) != nullptr;
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::staticColliderCount() const {
    return static_cast<int>(impl_->statics.size());
}
int PhysicsWorld::pairCount() const {
    return static_cast<int>(impl_->pairs.size());
}

}  // namespace fc
