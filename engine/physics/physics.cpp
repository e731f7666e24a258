#include "engine/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"

namespace fc {
namespace detail {
namespace {

// Far enough for any city, near enough that float hit fractions stay precise.
constexpr float kMaxRayLength = 10000.0f;

bool LayerAccepted(const Collider& c, int layerMask) {
    const int layer = c.gameObject().layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// Object-level filter shared by rays, sweeps and overlaps. Parts of a body
// are checked one by one once a hit names them.
bool ObjectAccepted(const btCollisionObject* obj, const PhysicsImpl::RayFilter& f) {
    if (obj == f.ignore) return false;
    if (f.ignoreOwner != 0 && obj->getUserIndex2() == f.ignoreOwner) return false;
    if (obj->getUserIndex3() == kOwnerCollider) {
        const auto* s = static_cast<const ColliderSlot*>(obj->getUserPointer());
        if (s->trigger && !f.hitTriggers) return false;
        return LayerAccepted(*s->collider, f.layerMask);
    }
    return obj->getUserIndex3() == kOwnerBody;
}

struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsImpl& impl, const PhysicsImpl::RayFilter& f, bool all, const btVector3& dir)
        : impl_(impl), f_(f), all_(all), dir_(dir) {
        // The default convex ray test is off by up to a collision margin; suspensions feel that as noise.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) &&
               ObjectAccepted(static_cast<const btCollisionObject*>(proxy->m_clientObject), f_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* obj = r.m_collisionObject;
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl_.ColliderOf(obj, child);
        if (c == nullptr) return m_closestHitFraction;
        if (obj->getUserIndex3() == kOwnerBody && !LayerAccepted(*c, f_.layerMask)) return m_closestHitFraction;
        btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 1e-12f) normal.normalize();
        // A ray that starts inside a convex collider reports it at once, facing
        // backwards; a ray from inside should pass through it instead.
        if (r.m_hitFraction <= 0.0f || normal.dot(dir_) > 0.0f) return m_closestHitFraction;
        if (all_) {
            hits.push_back({c, r.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = obj;
            best = {c, r.m_hitFraction, normal};
        }
        return m_closestHitFraction;
    }

    struct Hit {
        Collider* collider = nullptr;
        float fraction = 1.0f;
        btVector3 normal{0, 1, 0};
    };
    Hit best;
    std::vector<Hit> hits;

private:
    const PhysicsImpl& impl_;
    PhysicsImpl::RayFilter f_;
    bool all_;
    btVector3 dir_;
};

}  // namespace

void PhysicsImpl::FillHit(Collider* c, RaycastHit& hit) const {
    hit.collider = c;
    hit.gameObject = &c->gameObject();
    const ColliderSlot* s = SlotOf(*c);
    hit.rigidbody = s != nullptr && s->body != nullptr ? s->body->rb : nullptr;
    hit.transform = hit.rigidbody != nullptr ? &hit.rigidbody->transform() : &c->transform();
}

bool PhysicsImpl::RayClosest(const btVector3& from, const btVector3& to, const RayFilter& f, RaycastHit& hit,
                             float length) {
    RayCallback cb(*this, f, false, (to - from) / length);
    world->rayTest(from, to, cb);
    if (cb.best.collider == nullptr) return false;
    hit = RaycastHit{};
    hit.point = FromBt(from.lerp(to, cb.best.fraction));
    hit.normal = FromBt(cb.best.normal);
    hit.distance = cb.best.fraction * length;
    FillHit(cb.best.collider, hit);
    return true;
}

std::vector<RaycastHit> PhysicsImpl::RayAll(const btVector3& from, const btVector3& to, const RayFilter& f,
                                            float length) {
    RayCallback cb(*this, f, true, (to - from) / length);
    world->rayTest(from, to, cb);
    std::vector<RaycastHit> out;
    out.reserve(cb.hits.size());
    for (const auto& h : cb.hits) {
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, h.fraction));
        hit.normal = FromBt(h.normal);
        hit.distance = h.fraction * length;
        FillHit(h.collider, hit);
        out.push_back(hit);
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // One hit per collider: a closed mesh is met going in and going out.
    std::vector<RaycastHit> unique;
    unique.reserve(out.size());
    for (const RaycastHit& h : out)
        if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
            unique.push_back(h);
    return unique;
}

namespace {

struct RaySetup {
    btVector3 from, to;
    float length = 0.0f;
    bool valid = false;
};

RaySetup MakeRay(Vector3 origin, Vector3 direction, float maxDistance) {
    RaySetup r;
    const Vector3 d = direction.normalized();
    if (d.sqrMagnitude() < 0.5f || !(maxDistance > 0.0f)) return r;
    r.length = std::min(maxDistance, kMaxRayLength);
    r.from = ToBt(origin);
    r.to = r.from + ToBt(d) * r.length;
    r.valid = true;
    return r;
}

PhysicsImpl::RayFilter MakeFilter(const PhysicsImpl& impl, int layerMask, QueryTriggerInteraction q) {
    PhysicsImpl::RayFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = impl.HitTriggers(q);
    return f;
}

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsImpl& impl, const PhysicsImpl::RayFilter& f, const btCollisionObject* probe)
        : impl_(impl), f_(f), probe_(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               ObjectAccepted(static_cast<const btCollisionObject*>(proxy->m_clientObject), f_);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 1e-4f) return 0;
        const bool probeFirst = w0->getCollisionObject() == probe_;
        const btCollisionObject* obj = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = impl_.ColliderOf(obj, probeFirst ? index1 : index0);
        if (c == nullptr) return 0;
        if (obj->getUserIndex3() == kOwnerBody && !LayerAccepted(*c, f_.layerMask)) return 0;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }

    std::vector<Collider*> found;

private:
    const PhysicsImpl& impl_;
    PhysicsImpl::RayFilter f_;
    const btCollisionObject* probe_;
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const PhysicsImpl& impl, const PhysicsImpl::RayFilter& f, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl_(impl), f_(f), dir_((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestConvexResultCallback::needsCollision(proxy) &&
               ObjectAccepted(static_cast<const btCollisionObject*>(proxy->m_clientObject), f_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* obj = r.m_hitCollisionObject;
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl_.ColliderOf(obj, child);
        if (c == nullptr) return m_closestHitFraction;
        if (obj->getUserIndex3() == kOwnerBody && !LayerAccepted(*c, f_.layerMask)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the sweep leaves or grazes do not stop it.
        if (normal.dot(dir_) > -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    Collider* collider = nullptr;

private:
    const PhysicsImpl& impl_;
    PhysicsImpl::RayFilter f_;
    btVector3 dir_;
};

}  // namespace

std::vector<Collider*> OverlapSphereImpl(PhysicsImpl& impl, Vector3 position, float radius, int layerMask,
                                         QueryTriggerInteraction q) {
    impl.PrepareQuery();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCallback cb(impl, MakeFilter(impl, layerMask, q), &probe);
    impl.world->contactTest(&probe, cb);
    return cb.found;
}

}  // namespace detail

using detail::PhysicsImpl;

Vector3 Physics::gravity() {
    return World::Get().System<PhysicsWorld>().gravity();
}
void Physics::setGravity(Vector3 g) {
    World::Get().System<PhysicsWorld>().setGravity(g);
}
bool Physics::queriesHitTriggers() {
    return PhysicsImpl::Get().queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool on) {
    PhysicsImpl::Get().queriesHitTriggers = on;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    const detail::RaySetup r = detail::MakeRay(origin, direction, maxDistance);
    if (!r.valid) return false;
    PhysicsImpl& impl = PhysicsImpl::Get();
    impl.PrepareQuery();
    return impl.RayClosest(r.from, r.to, detail::MakeFilter(impl, layerMask, triggers), hit, r.length);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    const detail::RaySetup r = detail::MakeRay(origin, direction, maxDistance);
    if (!r.valid) return {};
    PhysicsImpl& impl = PhysicsImpl::Get();
    impl.PrepareQuery();
    return impl.RayAll(r.from, r.to, detail::MakeFilter(impl, layerMask, triggers), r.length);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(start, end - start, hit, Vector3::Distance(start, end), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return detail::OverlapSphereImpl(PhysicsImpl::Get(), position, radius, layerMask, triggers);
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    const detail::RaySetup r = detail::MakeRay(origin, direction, maxDistance);
    if (!r.valid) return false;
    PhysicsImpl& impl = PhysicsImpl::Get();
    impl.PrepareQuery();
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform from(btQuaternion::getIdentity(), r.from), to(btQuaternion::getIdentity(), r.to);
    detail::SweepCallback cb(impl, detail::MakeFilter(impl, layerMask, triggers), r.from, r.to);
    impl.world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit() || cb.collider == nullptr) return false;
    hit = RaycastHit{};
    hit.point = detail::FromBt(cb.m_hitPointWorld);
    hit.normal = detail::FromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * r.length;
    impl.FillHit(cb.collider, hit);
    return true;
}

}  // namespace fc
