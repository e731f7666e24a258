#include "engine/physics/character_controller.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/sphere_box_sweep.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"

namespace fc {

namespace detail {
// The proxies of the broadphase's fixed tree (what rests: the town's statics, sleeping bodies)
// about a controller, kept from one move to the next while nothing joined or left that tree
// (so nothing in it moved) and the moves stay inside the box walked.
struct NearFixed {
    unsigned long long stamp = 0;  // PairingBroadphase::fixedStamp at the walk; 0 before any
    btDbvtVolume box;
    std::vector<btDbvtProxy*> proxies;  // in the walk's order
};

namespace {

// The nearest solid hit along from..to as PhysicsImpl::RayClosest finds it (no triggers; the
// same filters, the same test of each shape, the same rules for a ray from inside), among the
// moving tree's objects and the controller's kept walk of the fixed tree instead of a walk of
// both trees. Two hits at one distance may name either object. False when the kept walk does
// not cover the ray, `used` then false too.
struct LookHit final : btCollisionWorld::RayResultCallback {
    LookHit(const PhysicsImpl& impl, int layerMask, const btVector3& dir) : impl_(impl), mask_(layerMask), dir_(dir) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    static bool LayerAccepted(const Collider& c, int mask) {
        const int layer = c.gameObject().layer();
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
    bool Accepts(const btBroadphaseProxy* proxy) const {
        if ((proxy->m_collisionFilterGroup & m_collisionFilterMask) == 0 ||
            (m_collisionFilterGroup & proxy->m_collisionFilterMask) == 0)
            return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj->getUserIndex3() == kOwnerCollider) {
            const auto* s = static_cast<const ColliderSlot*>(obj->getUserPointer());
            return !s->trigger && LayerAccepted(*s->collider, mask_);
        }
        return obj->getUserIndex3() == kOwnerBody;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* obj = r.m_collisionObject;
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl_.ColliderOf(obj, child);
        if (c == nullptr) return m_closestHitFraction;
        if (obj->getUserIndex3() == kOwnerBody && !LayerAccepted(*c, mask_)) return m_closestHitFraction;
        btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 1e-12f) normal.normalize();
        if (r.m_hitFraction <= 0.0f || normal.dot(dir_) > 0.0f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = obj;
            collider = c;
            hitNormal = normal;
        }
        return m_closestHitFraction;
    }
    Collider* collider = nullptr;
    btVector3 hitNormal{0, 1, 0};

private:
    const PhysicsImpl& impl_;
    int mask_;
    btVector3 dir_;
};

// Offers the shapes whose boxes the ray passes through, by the same test as the world's own ray
// walk, so that a ray along a box's face meets or misses that box as it would there.
struct RayOffer final : btDbvt::ICollide {
    RayOffer(const btVector3& from, const btVector3& to, LookHit& cb) : from_(from), to_(to), cb_(cb) {
        const btVector3 delta = to - from;
        const btVector3 dir = delta.fuzzyZero() ? btVector3(0, 0, 0) : delta.normalized();
        for (int i = 0; i < 3; ++i) {
            inverse_[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            signs_[i] = inverse_[i] < 0;
        }
        length_ = dir.dot(delta);
    }
    void Process(const btDbvtNode* leaf) override { Offer(static_cast<btBroadphaseProxy*>(leaf->data), leaf->volume); }
    void Offer(btBroadphaseProxy* proxy, const btDbvtVolume& box) {
        const btVector3 bounds[2] = {box.Mins(), box.Maxs()};
        btScalar entry = 1;
        if (!btRayAabb2(from_, inverse_, signs_, bounds, entry, 0, length_) || !cb_.Accepts(proxy)) return;
        RayTestObject(from_, to_, *static_cast<const btCollisionObject*>(proxy->m_clientObject), cb_);
    }
    btVector3 from_, to_, inverse_;
    unsigned signs_[3];
    btScalar length_ = 0;
    LookHit& cb_;
};

bool LookNear(PhysicsImpl& impl, const NearFixed& fixed, const btVector3& from, const btVector3& to, float length,
              int layerMask, RaycastHit& hit, bool& used) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btDbvtVolume span = btDbvtVolume::FromMM(lo, hi);
    used = fixed.stamp == impl.broadphase->fixedStamp() && fixed.box.Contain(span);
    if (!used) return false;
    LookHit cb(impl, layerMask, (to - from) / length);
    RayOffer offer(from, to, cb);
    const btDbvt& moving = impl.broadphase->m_sets[0];
    moving.collideTV(moving.m_root, span, offer);
    for (btDbvtProxy* proxy : fixed.proxies)
        if (Intersect(proxy->leaf->volume, span)) offer.Offer(proxy, proxy->leaf->volume);
    if (cb.collider == nullptr) return false;
    hit = RaycastHit{};
    hit.point = FromBt(from.lerp(to, cb.m_closestHitFraction));
    hit.normal = FromBt(cb.hitNormal);
    hit.distance = cb.m_closestHitFraction * length;
    impl.FillHit(cb.collider, hit);
    return true;
}

}  // namespace
}  // namespace detail

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

CollisionFlags CharacterController::Move(Vector3 motion) {
    return detail::PhysicsImpl::Get().MoveController(*this, motion);
}

bool CharacterController::Look(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                               int layerMask) const {
    const Vector3 d = direction.normalized();
    if (d.sqrMagnitude() < 0.5f || !(maxDistance > 0.0f)) return false;
    detail::PhysicsImpl& impl = detail::PhysicsImpl::Get();
    impl.PrepareNearQuery();
    const btVector3 from = detail::ToBt(origin), to = from + detail::ToBt(d) * maxDistance;
    // Near where its moves last looked, from what they found of the resting world.
    bool near = false;
    if (nearFixed_) {
        const bool found = detail::LookNear(impl, *nearFixed_, from, to, maxDistance, layerMask, hit, near);
        if (near) return found;
    }
    detail::PhysicsImpl::RayFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = false;
    return impl.RayClosest(from, to, filter, hit, maxDistance);
}

bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = Time::deltaTime();
    const Vector3 g = detail::FromBt(detail::PhysicsImpl::Get().gravity);
    fallSpeed_ = grounded_ ? g.y * dt : fallSpeed_ + g.y * dt;
    Move(Vector3{speed.x, 0.0f, speed.z} * dt + Vector3{0.0f, fallSpeed_ * dt, 0.0f});
    return grounded_;
}

namespace detail {
namespace {

constexpr float kGap = 0.005f;  // kept between the capsule and what it touches, so sweeps never start inside
constexpr int kSlideIterations = 4;

struct SweepHit {
    bool hit = false;
    float fraction = 1.0f;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

// Sweeps against solid colliders other than the controller itself; surfaces
// it moves away from or grazes do not stop it.
struct ControllerSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ControllerSweep(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self_(self), dir_((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != self_ && (obj->getUserIndex() & kTrigger) == 0 && obj->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir_) > -1e-3f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const btCollisionObject* self_;
    btVector3 dir_;
};

// A box turned about the vertical alone (or not at all).
bool Upright(const btMatrix3x3& basis) {
    return std::fabs(basis[0][1]) + std::fabs(basis[2][1]) + std::fabs(basis[1][0]) + std::fabs(basis[1][2]) < 1e-6f;
}

// The upright capsule swept from `from` to `to` against an upright box, exactly: in the box's
// frame the capsule's centre is a sphere meeting the box grown by the capsule's half segment up
// and down. Reports to the sweep as Bullet's cast would, by the same rules (nearer hits only; a
// surface the capsule moves away from or grazes does not stop it).
void SweepAgainstBox(const btCapsuleShape& capsule, const btVector3& from, const btVector3& to,
                     const btCollisionObject& box, ControllerSweep& cb) {
    const btTransform& pose = box.getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 half = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    const float segment = capsule.getHalfHeight();
    const btVector3 start = (from - pose.getOrigin()) * basis;  // into the box's frame
    const btVector3 motion = (to - from) * basis;
    SweepTouch touch;
    if (!SweepSphereBox(FromBt(start), FromBt(motion), Vector3{half.x(), half.y() + segment, half.z()},
                        capsule.getRadius(), touch))
        return;
    if (touch.t >= cb.m_closestHitFraction) return;
    const btVector3 normal = basis * ToBt(touch.normal);
    if (normal.dot(to - from) > -1e-3f * (to - from).length()) return;
    // The touch on the box itself, not on its grown form.
    const btVector3 onBox(touch.closest.x, std::clamp(touch.closest.y, -half.y(), half.y()), touch.closest.z);
    cb.m_closestHitFraction = touch.t;
    cb.m_hitNormalWorld = normal;
    cb.m_hitPointWorld = pose.getOrigin() + basis * onBox;
    cb.m_hitCollisionObject = &box;
}

struct Penetration final : btCollisionWorld::ContactResultCallback {
    explicit Penetration(const btCollisionObject* self) : self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != self_ && (obj->getUserIndex() & kTrigger) == 0 && obj->hasContactResponse();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal points from the second object to the first.
        push = w0->getCollisionObject() == self_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }

    float deepest = 1e-4f;
    btVector3 push{0, 0, 0};

private:
    const btCollisionObject* self_;
};

// What a move may meet: the solid objects (as the sweeps and the contact test
// above take them) whose broadphase boxes overlap a region around the capsule,
// found with one look into the broadphase. Each query of the move then tests
// the few objects whose boxes meet its own, as the broadphase would, instead
// of walking it again; a query reaching outside the region gathers a new one
// first.
//
// The broadphase boxes of bodies the last step moved are the step's own: they
// span each body's way through the step, so they still hold it, give or take
// what the solver changed. The region is looked up kStale wider, and such a
// body is then held to its box where it is now.
struct NearObject {
    btCollisionObject* object;
    btVector3 lo, hi;  // its box
};

constexpr float kStale = 0.5f;
// The fixed tree is walked this much wider than a move needs, so the walk serves the moves that follow.
constexpr float kKeep = 1.5f;

class Nearby {
public:
    // `objects` is scratch room, kept between moves so a move allocates nothing; `fixed` is the
    // controller's own.
    Nearby(const btCollisionObject* self, std::vector<NearObject>& objects, NearFixed& fixed)
        : self_(self), objects_(objects), fixed_(fixed) {}

    // The objects that may meet a shape whose box (over the whole query) is lo..hi.
    const std::vector<NearObject>& Around(PairingBroadphase& broadphase, const btVector3& lo, const btVector3& hi,
                                          float reach) {
        if (!gathered_ || !Contains(lo, hi))
            Gather(broadphase, lo - btVector3(reach, reach, reach), hi + btVector3(reach, reach, reach));
        return objects_;
    }

private:
    struct Collect final : btBroadphaseAabbCallback {
        Collect(const btCollisionObject* self, std::vector<NearObject>& out) : self_(self), out_(out) {}
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // A query's default filter (group DefaultFilter, mask AllFilter) and the controller's own rules.
            if (obj == self_ || proxy->m_collisionFilterGroup == 0 ||
                (proxy->m_collisionFilterMask & btBroadphaseProxy::DefaultFilter) == 0)
                return true;
            if ((obj->getUserIndex() & kTrigger) != 0 || !obj->hasContactResponse()) return true;
            if (obj->getUserIndex3() != kOwnerBody) {
                out_.push_back({obj, proxy->m_aabbMin, proxy->m_aabbMax});
                return true;
            }
            NearObject near{obj, {}, {}};
            obj->getCollisionShape()->getAabb(obj->getWorldTransform(), near.lo, near.hi);
            if (TestAabbAgainstAabb2(near.lo, near.hi, lo_, hi_)) out_.push_back(near);
            return true;
        }
        const btCollisionObject* self_;
        std::vector<NearObject>& out_;
        btVector3 lo_, hi_;  // the region
    };
    bool Contains(const btVector3& lo, const btVector3& hi) const {
        return lo.x() >= lo_.x() && lo.y() >= lo_.y() && lo.z() >= lo_.z() && hi.x() <= hi_.x() && hi.y() <= hi_.y() &&
               hi.z() <= hi_.z();
    }
    struct Offer final : btDbvt::ICollide {
        explicit Offer(Collect& collect) : collect_(collect) {}
        void Process(const btDbvtNode* leaf) override {
            collect_.process(static_cast<const btBroadphaseProxy*>(leaf->data));
        }
        Collect& collect_;
    };
    struct Keep final : btDbvt::ICollide {
        explicit Keep(std::vector<btDbvtProxy*>& out) : out_(out) {}
        void Process(const btDbvtNode* leaf) override { out_.push_back(static_cast<btDbvtProxy*>(leaf->data)); }
        std::vector<btDbvtProxy*>& out_;
    };
    // The objects the broadphase's aabbTest over the region would offer (the moving tree, then the
    // fixed one), the fixed tree's part read from the kept walk and in that walk's order: a tree
    // balanced since may order a fresh walk otherwise, which only matters between exact ties.
    void Gather(PairingBroadphase& broadphase, const btVector3& lo, const btVector3& hi) {
        objects_.clear();
        Collect collect(self_, objects_);
        collect.lo_ = lo;
        collect.hi_ = hi;
        const btVector3 stale(kStale, kStale, kStale);
        const btDbvtVolume bounds = btDbvtVolume::FromMM(lo - stale, hi + stale);
        Offer offer(collect);
        const btDbvt& moving = broadphase.m_sets[0];
        moving.collideTV(moving.m_root, bounds, offer);
        const unsigned long long stamp = broadphase.fixedStamp();
        if (fixed_.stamp != stamp || !fixed_.box.Contain(bounds)) {
            const btVector3 keep(kKeep, kKeep, kKeep);
            fixed_.stamp = stamp;
            fixed_.box = btDbvtVolume::FromMM(lo - stale - keep, hi + stale + keep);
            fixed_.proxies.clear();
            Keep kept(fixed_.proxies);
            const btDbvt& resting = broadphase.m_sets[1];
            resting.collideTV(resting.m_root, fixed_.box, kept);
        }
        for (btDbvtProxy* proxy : fixed_.proxies)
            if (Intersect(proxy->leaf->volume, bounds)) collect.process(proxy);
        lo_ = lo;
        hi_ = hi;
        gathered_ = true;
    }
    const btCollisionObject* self_;
    std::vector<NearObject>& objects_;
    NearFixed& fixed_;
    btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
    bool gathered_ = false;
};

}  // namespace

CollisionFlags PhysicsImpl::MoveController(CharacterController& cc, Vector3 motion) {
    Transform& t = cc.transform();
    PrepareNearQuery();
    ColliderSlot* s = cc.slot_;
    if (s != nullptr && (s->builtRadius != cc.radius || s->builtHeight != cc.height)) {
        QueueCollider(*s);
        Flush();
        s = cc.slot_;
    }
    if (s == nullptr || s->object == nullptr) {
        // Not in the world (disabled): nothing to collide with.
        t.setPosition(t.position() + motion);
        return CollisionFlags::None;
    }
    if (motion.sqrMagnitude() < cc.minMoveDistance * cc.minMoveDistance) return cc.flags_;

    btCollisionObject* self = s->object.get();
    auto* shape = static_cast<btConvexShape*>(s->shape);
    // Upright, as a controller always is: its sweeps meet upright boxes (most of a town) exactly.
    const auto* capsule =
        shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE && static_cast<const btCapsuleShape*>(shape)->getUpAxis() == 1
            ? static_cast<const btCapsuleShape*>(shape)
            : nullptr;
    const float radius = std::max(1e-3f, cc.radius);
    const float halfSegment = std::max(0.0f, cc.height * 0.5f - radius);
    const float walkable = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const Vector3 offset = t.rotation() * cc.center;
    const Vector3 startBase = t.position();
    btVector3 pos = ToBt(startBase + offset);
    const btVector3 up(0, 1, 0);

    auto place = [&](const btVector3& p) {
        const btTransform& now = self->getWorldTransform();
        if (now.getOrigin() == p && now.getBasis() == btMatrix3x3::getIdentity()) return;  // there already, boxed
        self->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
        world->updateSingleAabb(self);
    };
    // One region for the whole move: the steps up and down and the way across.
    const float reach = motion.magnitude() + 2.0f * std::max(0.0f, cc.stepOffset) + 0.1f;
    static thread_local std::vector<NearObject> nearbyObjects;
    if (!cc.nearFixed_) cc.nearFixed_ = std::make_unique<NearFixed>();
    Nearby nearby(self, nearbyObjects, *cc.nearFixed_);
    auto sweep = [&](const btVector3& from, const btVector3& to) {
        SweepHit h;
        if ((to - from).length2() < 1e-12f) return h;
        ControllerSweep cb(self, from, to);
        const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
        btVector3 lo, hi, toLo, toHi;
        shape->getAabb(fromPose, lo, hi);
        shape->getAabb(toPose, toLo, toHi);
        lo.setMin(toLo);
        hi.setMax(toHi);
        for (const NearObject& near : nearby.Around(*broadphase, lo, hi, reach)) {
            if (!TestAabbAgainstAabb2(lo, hi, near.lo, near.hi)) continue;
            btCollisionObject* obj = near.object;
            if (capsule != nullptr && obj->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                Upright(obj->getWorldTransform().getBasis()))
                SweepAgainstBox(*capsule, from, to, *obj, cb);
            else
                btCollisionWorld::objectQuerySingle(shape, fromPose, toPose, obj, obj->getCollisionShape(),
                                                    obj->getWorldTransform(), cb, 0.0f);
            if (cb.m_closestHitFraction == 0.0f) break;
        }
        if (cb.hasHit()) {
            h.hit = true;
            h.fraction = cb.m_closestHitFraction;
            h.normal = cb.m_hitNormalWorld.normalized();
            h.point = cb.m_hitPointWorld;
        }
        return h;
    };

    // Something moved into the capsule since the last move: step out of it first.
    for (int i = 0; i < 4; ++i) {
        place(pos);
        Penetration cb(self);
        btVector3 lo, hi;
        shape->getAabb(self->getWorldTransform(), lo, hi);
        for (const NearObject& near : nearby.Around(*broadphase, lo, hi, reach))
            if (TestAabbAgainstAabb2(lo, hi, near.lo, near.hi)) world->contactPairTest(self, near.object, cb);
        if (cb.push.length2() < 1e-12f) break;
        pos += cb.push * (cb.deepest + kGap);
    }

    const btVector3 start = pos;
    CollisionFlags flags = CollisionFlags::None;
    bool landed = false;
    bool steepLanding = false;
    auto classify = [&](const btVector3& p, const btVector3& point) {
        if (point.y() < p.y() - halfSegment) return CollisionFlags::Below;
        if (point.y() > p.y() + halfSegment) return CollisionFlags::Above;
        return CollisionFlags::Sides;
    };
    // The round bottom meets a ledge's edge at a slant; it is a step when the
    // ground just beyond the edge, within the step height, is flat enough.
    const float startFeet = start.y() - halfSegment - radius;
    float stepping = 0.0f;
    btVector3 ahead(motion.x, 0, motion.z);
    if (ahead.length2() > 1e-12f) ahead.normalize();
    auto OnLedgeTop = [&](const btVector3& point) {
        if (stepping <= 0.0f || point.y() > startFeet + stepping + 0.01f || ahead.length2() < 0.5f) return false;
        RayFilter filter;
        filter.hitTriggers = false;
        filter.ignore = self;
        const btVector3 from = point + ahead * 0.05f + up * 0.1f;
        RaycastHit below;
        if (!RayClosest(from, from - up * 0.2f, filter, below, 0.2f)) return false;
        return below.normal.y >= walkable;
    };
    // Moves along `move`, sliding over what it meets. Going down, a walkable
    // surface ends the move; walls are treated as vertical when walking so
    // that steep slopes are not climbed.
    auto slide = [&](btVector3& p, btVector3 move, bool walking, bool down) {
        for (int i = 0; i < kSlideIterations; ++i) {
            const float len = move.length();
            if (len < 1e-6f) return;
            const SweepHit h = sweep(p, p + move);
            if (!h.hit) {
                p += move;
                return;
            }
            const float travel = std::max(0.0f, h.fraction * len - kGap);
            p += move * (travel / len);
            const CollisionFlags where = classify(p, h.point);
            flags |= where;
            btVector3 n = h.normal;
            const bool isWalkable = n.y() >= walkable;
            if (down) {
                if (isWalkable || OnLedgeTop(h.point)) {
                    landed = true;
                    return;
                }
                steepLanding = true;
            }
            if (walking && !isWalkable) {
                n.setY(0);
                if (n.length2() < 1e-8f) return;
                n.normalize();
            }
            btVector3 rest = move * (1.0f - travel / len);
            rest -= n * rest.dot(n);
            move = rest;
        }
    };

    const btVector3 horizontal(motion.x, 0, motion.z);
    const bool sideways = horizontal.length2() > 1e-12f;
    bool clearAcross = true;  // the last attempt's way across met nothing
    auto attempt = [&](float stepUp) {
        pos = start;
        flags = CollisionFlags::None;
        landed = steepLanding = false;
        float raised = 0.0f;
        stepping = stepUp;
        if (stepUp > 0.0f) {
            const SweepHit h = sweep(pos, pos + up * stepUp);
            raised = h.hit ? std::max(0.0f, h.fraction * stepUp - kGap) : stepUp;
            pos += up * raised;
        }
        if (sideways) slide(pos, horizontal, true, false);
        clearAcross = flags == CollisionFlags::None;
        const float vertical = motion.y - raised;
        if (vertical > 0.0f) slide(pos, up * vertical, false, false);
        if (vertical < 0.0f) slide(pos, up * vertical, false, true);
    };
    const float stepOffset = std::max(0.0f, cc.stepOffset);
    // Walking or falling, a way across that meets nothing at the feet's own height and comes
    // down on flat ground (or on nothing) needs no step: raised, the capsule would come down
    // the same way. A way that meets something (a kerb, a wall, a slope) or ends on an edge
    // (whose top the step may stand on) is tried again with the step.
    const bool canStep = sideways && stepOffset > 0.0f;
    bool done = false;
    if (!canStep || motion.y <= 0.0f) {
        attempt(0.0f);
        done = !canStep || (clearAcross && !steepLanding);
    }
    if (!done) {
        attempt(stepOffset);
        // A step that ends on a slope too steep to stand on is a climb, not a step.
        if (steepLanding && !landed && pos.y() > start.y() + 1e-4f) attempt(0.0f);
    }

    place(pos);
    const Vector3 base = FromBt(pos) - offset;
    t.setPosition(base);
    s->version = t.version();
    const float dt = Time::deltaTime();
    cc.velocity_ = dt > 0.0f ? (base - startBase) / dt : Vector3::zero();
    cc.flags_ = flags;
    cc.grounded_ = HasFlag(flags, CollisionFlags::Below);
    return flags;
}

}  // namespace detail
}  // namespace fc
