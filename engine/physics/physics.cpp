/*
 * Answers ray, sweep and overlap queries against the Bullet world and maps what they meet back to
 * colliders. A ray or sphere cast is turned into a checked segment by MakeRay, then PrepareQuery
 * runs, then WalkBoxes goes through the broadphase and hands candidate objects to a shape test.
 * The callback given to that test filters hits and lowers its closest hit fraction, which the walk
 * reads again to skip farther boxes. Filtering has two stages: ObjectAccepted judges a whole
 * object before its shape is tested, and the callbacks check the layer of the body part that was
 * hit. Sphere overlaps share the filter but go through Bullet's contactTest instead of the walk.
 */
#include "engine/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"

namespace fc {
namespace detail {
namespace {

// Far enough for any city, near enough that float hit fractions stay precise.
constexpr float kMaxRayLength = 10000.0f;

// Accepts a collider whose layer bit is set in the mask: mask 5 (binary 101) takes layers 0 and 2.
// The range test has to come before the shift, because shifting by a negative count or by 32 and
// more is undefined. The cast to unsigned lets layer 31, the sign bit of an int, work like the
// rest.
bool LayerAccepted(const Collider& c, int layerMask) {
    const int layer = c.gameObject().layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// Object-level filter shared by rays, sweeps and overlaps. Parts of a body
// are checked one by one once a hit names them.
bool ObjectAccepted(const btCollisionObject* obj, const PhysicsImpl::RayFilter& f) {
    if (obj == f.ignore) return false;
    // An ignoreOwner of 0 switches this test off. Without that check a filter naming no owner
    // would reject each object whose own index is 0.
    if (f.ignoreOwner != 0 && obj->getUserIndex2() == f.ignoreOwner) return false;
    // A lone collider has one layer and one trigger flag, so it can be settled here, before any
    // shape test.
    if (obj->getUserIndex3() == kOwnerCollider) {
        const auto* s = static_cast<const ColliderSlot*>(obj->getUserPointer());
        if (s->trigger && !f.hitTriggers) return false;
        return LayerAccepted(*s->collider, f.layerMask);
    }
    // A body passes whatever its layer; the callbacks test the layer of the part that was hit.
    // Objects marked as neither collider nor body are left out of queries.
    return obj->getUserIndex3() == kOwnerBody;
}

// Works in two modes. With all_ false it keeps the nearest hit in best and lowers
// m_closestHitFraction, so later tests and the tree walk are cut short. With all_ true it leaves
// the fraction at its starting 1 and gathers the hits in the order they are met, which is not by
// distance.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsImpl& impl, const PhysicsImpl::RayFilter& f, bool all, const btVector3& dir)
        : impl_(impl), f_(f), all_(all), dir_(dir) {
        // For the shapes left to Bullet: its default convex ray test is off by up to a collision margin.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) &&
               ObjectAccepted(static_cast<const btCollisionObject*>(proxy->m_clientObject), f_);
    }

    // The returned fraction is the cutoff the test goes on with, so returning it unchanged means
    // the hit was ignored and the search carries on as before.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* obj = r.m_collisionObject;
        // For a part of a compound, m_triangleIndex carries the child's number, put there by
        // ReportRayHit or ChildRayAdder. No shape info means the object is a single shape, passed
        // on as -1.
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl_.ColliderOf(obj, child);
        if (c == nullptr) return m_closestHitFraction;
        if (obj->getUserIndex3() == kOwnerBody && !LayerAccepted(*c, f_.layerMask)) return m_closestHitFraction;
        btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The length check avoids dividing by zero; a normal that short is kept as it is and
        // passes the facing test below unless its product with dir_ is positive.
        if (normal.length2() > 1e-12f) normal.normalize();
        // A ray that starts inside a convex collider reports it at once, facing
        // backwards; a ray from inside should pass through it instead.
        if (r.m_hitFraction <= 0.0f || normal.dot(dir_) > 0.0f) return m_closestHitFraction;
        if (all_) {
            hits.push_back({c, r.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        // Strictly nearer, so of two hits at the same fraction the first one reported stays.
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = obj;
            best = {c, r.m_hitFraction, normal};
        }
        return m_closestHitFraction;
    }

    // The fraction is a share of the way from start to end; RayClosest and RayAll multiply it by
    // the ray's length to get a distance.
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

// Bullet meets convex shapes by an iterative cast that, on a long thin box such
// as a road slab, misses short rays or places the hit tenths of a metre off; a
// wheel's suspension reads that as its load jumping. Boxes and spheres are met
// here in closed form, other shapes as Bullet does.
struct ChildRayAdder final : btCollisionWorld::RayResultCallback {
    // Takes over the outer callback's cutoff and flags, so Bullet's test of this one child drops
    // hits beyond the best so far and uses the ray test RayCallback asked for.
    ChildRayAdder(btCollisionWorld::RayResultCallback& outer, int child) : outer_(outer), child_(child) {
        m_closestHitFraction = outer.m_closestHitFraction;
        m_flags = outer.m_flags;
    }
    // The whole object was already accepted before its children are tested.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Replaces any shape info Bullet supplied, so a triangle number inside a mesh child is not
        // taken for the number of the child itself. The info lives on the stack, so the outer
        // callback may read it during the call but must not keep the pointer.
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child_;
        r.m_localShapeInfo = &info;
        // Copies the outer cutoff back after each hit; a hit the outer callback ignored therefore
        // does not shorten the rest of this child's test.
        m_closestHitFraction = outer_.addSingleResult(r, normalInWorldSpace);
        return m_closestHitFraction;
    }

private:
    btCollisionWorld::RayResultCallback& outer_;
    int child_;
};

// Entry into a box centred on the origin; false when missed or when the ray starts inside.
bool RayIntoBox(const btVector3& a, const btVector3& d, const btVector3& half, btScalar& t, btVector3& normal) {
    // Slab test: the ray is inside the box while it is between both faces on all three axes, so it
    // enters at the latest near crossing and leaves at the earliest far one. With half extents 1,
    // a = (-3, 0, 0) and d = (4, 0, 0), x gives t0 = 0.5 and t1 = 1, so t = 0.5 and the normal is
    // (-1, 0, 0).
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would be meaningless. The ray is either outside
        // them for its whole length, a miss, or between them, and then this axis sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        btScalar s = -1;  // entering through the face that looks down this axis
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    // An entry at or below 0 means the start is inside, on the surface or past the box; above 1
    // the box lies beyond the segment's end. The axis stays -1 when all three axes were skipped,
    // as for a ray of no length starting in the box.
    if (axis < 0 || enter <= 0 || enter > 1) return false;
    t = enter;
    normal.setZero();
    normal[axis] = side;
    return true;
}

// Solves |m + d t| = radius for the smaller t, m being the start relative to the centre. For
// radius 1 at the origin and a ray from (-3, 0, 0) to (1, 0, 0): a = 16, b = -12, c = 8, disc =
// 16, so hit = (12 - 4) / 16 = 0.5 and the normal is (-1, 0, 0).
bool RayIntoSphere(const btVector3& from, const btVector3& to, const btVector3& centre, double radius, btScalar& t,
                   btVector3& normal) {
    // In double: a ground-sized ball leaves too few float digits for its surface.
    const double mx = from.x() - centre.x(), my = from.y() - centre.y(), mz = from.z() - centre.z();
    const double dx = to.x() - from.x(), dy = to.y() - from.y(), dz = to.z() - from.z();
    const double a = dx * dx + dy * dy + dz * dz;
    const double b = mx * dx + my * dy + mz * dz;
    const double c = mx * mx + my * my + mz * mz - radius * radius;
    // Rejects a start inside or on the ball, a ray heading away and a ray of no length. What is
    // left has c > 0 and b < 0, so both roots are positive and the hit needs no check against 0.
    if (c <= 0.0 || b >= 0.0 || a <= 0.0) return false;
    const double disc = b * b - a * c;
    if (disc < 0.0) return false;
    // b is half the usual linear coefficient, which is why the factors 2 and 4 of the quadratic
    // formula are absent.
    const double hit = (-b - std::sqrt(disc)) / a;
    if (hit > 1.0) return false;
    t = static_cast<btScalar>(hit);
    normal = btVector3(static_cast<btScalar>((mx + hit * dx) / radius), static_cast<btScalar>((my + hit * dy) / radius),
                       static_cast<btScalar>((mz + hit * dz) / radius));
    return true;
}

// Hands a closed-form hit to the callback in the form Bullet would use. A hit no nearer than the
// current cutoff is dropped first; when a callback leaves the cutoff at 1, that includes a hit
// exactly at the segment's end. The shape info is valid for the length of the call.
void ReportRayHit(const btCollisionObject* obj, int child, btScalar t, const btVector3& normal,
                  btCollisionWorld::RayResultCallback& cb) {
    if (t >= cb.m_closestHitFraction) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult r(obj, child >= 0 ? &info : nullptr, normal, t);
    cb.addSingleResult(r, true);
}

// Picks the test by shape type. A child of -1 means the shape is the whole object; 0 and up is its
// place in the object's compound, reported with the hit so that ColliderOf can name the part.
void RayTestShape(const btVector3& from, const btVector3& to, const btCollisionObject* obj,
                  const btCollisionShape* shape, const btTransform& pose, int child,
                  btCollisionWorld::RayResultCallback& cb) {
    btScalar t = 0;
    btVector3 normal;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto* box = static_cast<const btBoxShape*>(shape);
            const btTransform inv = pose.inverse();
            // The ray is taken into the box's frame. A rigid pose keeps proportions along the
            // segment, so t holds in world space too and just the normal has to be turned back.
            const btVector3 a = inv * from;
            if (RayIntoBox(a, inv * to - a, box->getHalfExtentsWithMargin(), t, normal))
                ReportRayHit(obj, child, t, pose.getBasis() * normal, cb);
            return;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            if (RayIntoSphere(from, to, pose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(), t,
                              normal))
                ReportRayHit(obj, child, t, normal, cb);
            return;
        case COMPOUND_SHAPE_PROXYTYPE:
            // Opens the outermost compound alone. A compound nested in a child goes to Bullet
            // through ChildRayAdder below, so the number reported remains that of the object's
            // direct child.
            if (child < 0) {
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    RayTestShape(from, to, obj, compound->getChildShape(i), pose * compound->getChildTransform(i), i,
                                 cb);
                return;
            }
            break;
        default:
            break;
    }
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    // No child number has to be filled in for a whole object, so Bullet can report straight to the
    // caller's callback.
    if (child < 0) {
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, pose, cb);
        return;
    }
    btVector3 lo, hi;
    shape->getAabb(pose, lo, hi);
    // btRayAabb reads this as the far limit of the ray before writing its result, so it must be 1
    // to cover the whole segment. The test is a cheap rejection ahead of Bullet's cast; the normal
    // it writes is not used.
    btScalar param = 1;
    if (!btRayAabb(from, to, lo, hi, param, normal)) return;
    ChildRayAdder adder(cb, child);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, pose, adder);
}

// The objects whose boxes a ray, or a box swept along it (grown by aabbMin and aabbMax about the
// ray), passes through, in the order Bullet's own broadphase walk meets them: the moving objects'
// tree, then the resting ones', each depth first with the second child first. A box that begins
// beyond the nearest hit found so far (`nearest`, the callback's closest hit fraction, read as the
// walk goes) is passed by, since nothing in it could be nearer: a short ray that meets the ground
// at once does not go on through every box along the rest of its way.
// btRayAabb2 on a box given by its corners, read where they lie: the same sums in the same order.
inline bool RayMeetsBox(const btVector3& from, const btVector3& inverse, const unsigned signs[3], const btVector3& lo,
                        const btVector3& hi, btScalar& tmin, btScalar lambdaMax) {
    // signs picks the face crossed first on each axis. Going down x from 10 with direction -1 past
    // a box from 2 to 4, the sign is 1, so tmin uses the upper face, (4 - 10) * -1 = 6, and tmax
    // the lower, (2 - 10) * -1 = 8. The values are distances, since the inverse comes from a unit
    // direction.
    const btVector3* bounds[2] = {&lo, &hi};
    tmin = (bounds[signs[0]]->getX() - from.getX()) * inverse.getX();
    btScalar tmax = (bounds[1 - signs[0]]->getX() - from.getX()) * inverse.getX();
    const btScalar tymin = (bounds[signs[1]]->getY() - from.getY()) * inverse.getY();
    const btScalar tymax = (bounds[1 - signs[1]]->getY() - from.getY()) * inverse.getY();
    if ((tmin > tymax) || (tymin > tmax)) return false;
    if (tymin > tmin) tmin = tymin;
    if (tymax < tmax) tmax = tymax;
    const btScalar tzmin = (bounds[signs[2]]->getZ() - from.getZ()) * inverse.getZ();
    const btScalar tzmax = (bounds[1 - signs[2]]->getZ() - from.getZ()) * inverse.getZ();
    if ((tmin > tzmax) || (tzmin > tmax)) return false;
    if (tzmin > tmin) tmin = tzmin;
    if (tzmax < tmax) tmax = tzmax;
    // The box must begin before the ray ends and must not lie wholly behind its start. tmin is
    // negative when the ray starts inside the box, and that counts as a meeting.
    return (tmin < lambdaMax) && (tmax > 0);
}

// nearest is taken by reference because visit changes it through the callback; a copy would still
// be correct but would prune nothing. kGrown is fixed at compile time, so a plain ray reads the
// node's corners in place instead of building enlarged ones.
template <bool kGrown, class Visit>
void WalkBoxes(const btDbvtBroadphase& bp, const btVector3& from, const btVector3& to, const btVector3& aabbMin,
               const btVector3& aabbMax, const btScalar& nearest, Visit&& visit) {
    const btVector3 delta = to - from;
    // A sweep that hardly moves has no direction to normalise. With a zero direction the length is
    // 0 as well, and boxes strictly around the start still pass, their tmin being negative.
    const btVector3 dir = delta.fuzzyZero() ? btVector3(0, 0, 0) : delta.normalized();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        // A large finite number rather than infinity: a start lying exactly on a face then gives
        // 0, where infinity times 0 would give NaN and spoil the comparisons.
        inverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
        signs[i] = inverse[i] < 0;
    }
    const btScalar length = dir.dot(delta);
    // Boxes hold their shapes with room to spare; the slack keeps float rounding from passing one by.
    const btScalar slack = 1e-3f + 1e-4f * length;
    // On the call's own stack while the trees are no deeper than most are.
    constexpr size_t kShallow = 128;
    const btDbvtNode* shallow[kShallow];
    std::vector<const btDbvtNode*> deep;
    const btDbvtNode** stack = shallow;
    size_t room = kShallow;
    for (const btDbvt* tree : {&bp.m_sets[0], &bp.m_sets[1]}) {
        if (tree->m_root == nullptr) continue;
        size_t top = 0;
        stack[top++] = tree->m_root;
        while (top > 0) {
            const btDbvtNode* node = stack[--top];
            btScalar entry = 1;
            if constexpr (kGrown) {
                // Enlarging the node by the shape's box turns the sweep into a ray along the
                // shape's origin. A node from 5 to 6 on x and a shape box from -1 to 1 give 4 to
                // 7.
                if (!RayMeetsBox(from, inverse, signs, node->volume.Mins() - aabbMax, node->volume.Maxs() - aabbMin,
                                 entry, length))
                    continue;
            } else {
                if (!RayMeetsBox(from, inverse, signs, node->volume.Mins(), node->volume.Maxs(), entry, length))
                    continue;
            }
            // entry is a distance and nearest a fraction, hence the product. With nearest 0.25 on
            // a ray of length 100 the slack is 0.011, so boxes beginning beyond 25.011 are
            // skipped. Skipping an inner node drops its whole subtree, whose boxes lie within it.
            if (entry > nearest * length + slack) continue;
            if (node->isinternal()) {
                // Room for both children is made before either is pushed. The first growth copies
                // the live entries out of the local array; later ones rely on resize to keep them.
                // stack must be set again each time, because resizing can move the storage.
                if (top + 2 > room) {
                    if (stack == shallow) deep.assign(shallow, shallow + top);
                    deep.resize(room * 2);
                    stack = deep.data();
                    room = deep.size();
                }
                // The last one pushed is the first one popped, so this order visits the second
                // child first.
                stack[top++] = node->childs[0];
                stack[top++] = node->childs[1];
            } else {
                visit(static_cast<btBroadphaseProxy*>(node->data));
            }
        }
    }
}

}  // namespace

// Tests one object without the broadphase and without asking needsCollision, so any filtering of
// the object is up to the caller.
void RayTestObject(const btVector3& from, const btVector3& to, const btCollisionObject& obj,
                   btCollisionWorld::RayResultCallback& cb) {
    RayTestShape(from, to, &obj, obj.getCollisionShape(), obj.getWorldTransform(), -1, cb);
}

// Does not call PrepareQuery; the public queries do that first. The callback's cutoff is passed by
// reference, so a hit found in one object shortens the walk over the others.
void PhysicsImpl::RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
    const btVector3 none(0, 0, 0);
    WalkBoxes<false>(*broadphase, from, to, none, none, cb.m_closestHitFraction, [&](btBroadphaseProxy* proxy) {
        // Nothing can be nearer than a hit at the start, so the remaining objects are passed over.
        if (cb.m_closestHitFraction == 0) return;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (cb.needsCollision(obj->getBroadphaseHandle()))
            RayTestShape(from, to, obj, obj->getCollisionShape(), obj->getWorldTransform(), -1, cb);
    });
}

void PhysicsImpl::SweepTest(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                            btCollisionWorld::ConvexResultCallback& cb) {
    // The box the shape sweeps, as btCollisionWorld::convexSweepTest takes it (turning included).
    btVector3 linear, angular, lo, hi;
    // Over a time of 1 these are the shift and turn that lead from one pose to the other. Only the
    // turn is used below, as WalkBoxes follows the path itself.
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    btTransform turn = btTransform::getIdentity();
    turn.setRotation(from.getRotation());
    // The box is taken about the origin, with the starting rotation but no position, because
    // WalkBoxes adds it to points on the path. Leaving the position in would count it twice.
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, lo, hi);
    WalkBoxes<true>(*broadphase, from.getOrigin(), to.getOrigin(), lo, hi, cb.m_closestHitFraction,
                    [&](btBroadphaseProxy* proxy) {
                        if (cb.m_closestHitFraction == 0) return;
                        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
                        if (cb.needsCollision(obj->getBroadphaseHandle()))
                            btCollisionWorld::objectQuerySingle(&shape, from, to, obj, obj->getCollisionShape(),
                                                                obj->getWorldTransform(), cb, 0);
                    });
}

// Fills in what was hit; point, normal and distance are left to the caller. A collider belonging
// to a body reports the body's transform, while gameObject stays the collider's own. Without a
// slot or a body, rigidbody is null and the transform is the collider's.
void PhysicsImpl::FillHit(Collider* c, RaycastHit& hit) const {
    hit.collider = c;
    hit.gameObject = &c->gameObject();
    const ColliderSlot* s = SlotOf(*c);
    hit.rigidbody = s != nullptr && s->body != nullptr ? s->body->rb : nullptr;
    hit.transform = hit.rigidbody != nullptr ? &hit.rigidbody->transform() : &c->transform();
}

// length must be the positive distance between from and to: it makes the callback's direction a
// unit vector and turns the fraction into a distance, 0.25 of 40 being 10. On a miss hit is left
// untouched.
bool PhysicsImpl::RayClosest(const btVector3& from, const btVector3& to, const RayFilter& f, RaycastHit& hit,
                             float length) {
    RayCallback cb(*this, f, false, (to - from) / length);
    RayTest(from, to, cb);
    if (cb.best.collider == nullptr) return false;
    hit = RaycastHit{};
    hit.point = FromBt(from.lerp(to, cb.best.fraction));
    hit.normal = FromBt(cb.best.normal);
    hit.distance = cb.best.fraction * length;
    FillHit(cb.best.collider, hit);
    return true;
}

// Returns hits nearest first, at most one for each collider. The callback runs in its gathering
// mode, so the cutoff stays at 1 and the walk covers the full length.
std::vector<RaycastHit> PhysicsImpl::RayAll(const btVector3& from, const btVector3& to, const RayFilter& f,
                                            float length) {
    RayCallback cb(*this, f, true, (to - from) / length);
    RayTest(from, to, cb);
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
    // The list is sorted by now, so the entry kept for a collider is its nearest. Hits on A at 3,
    // B at 5 and A at 7 become A at 3 and B at 5. The search is quadratic in the number of hits.
    for (const RaycastHit& h : out)
        if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
            unique.push_back(h);
    return unique;
}

namespace {

// Check valid before reading from and to, which have no value until MakeRay succeeds.
struct RaySetup {
    btVector3 from, to;
    float length = 0.0f;
    bool valid = false;
};

RaySetup MakeRay(Vector3 origin, Vector3 direction, float maxDistance) {
    RaySetup r;
    const Vector3 d = direction.normalized();
    // A unit vector has squared length 1, so less than 0.5 means the direction had no usable
    // length. Writing the distance test as a negated comparison turns away NaN as well as zero and
    // negative values.
    if (d.sqrMagnitude() < 0.5f || !(maxDistance > 0.0f)) return r;
    // An infinite or very large distance is cut here, so 25000 becomes 10000. Hit distances are
    // worked out from this length, not from the one asked for.
    r.length = std::min(maxDistance, kMaxRayLength);
    r.from = ToBt(origin);
    r.to = r.from + ToBt(d) * r.length;
    r.valid = true;
    return r;
}

// Settles the trigger question once, so the callbacks read a plain flag for each object.
PhysicsImpl::RayFilter MakeFilter(const PhysicsImpl& impl, int layerMask, QueryTriggerInteraction q) {
    PhysicsImpl::RayFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = impl.HitTriggers(q);
    return f;
}

// Gathers the colliders touching a probe object, each listed once. The probe is held by pointer
// and must outlive the contactTest call.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsImpl& impl, const PhysicsImpl::RayFilter& f, const btCollisionObject* probe)
        : impl_(impl), f_(f), probe_(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               ObjectAccepted(static_cast<const btCollisionObject*>(proxy->m_clientObject), f_);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points for shapes that are close but still apart, with a positive
        // distance. Up to 0.0001 counts as touching.
        if (cp.getDistance() > 1e-4f) return 0;
        // The pair can arrive with the probe on either side, so the probe is recognised by address
        // and both the object and its child index are read from the other side.
        const bool probeFirst = w0->getCollisionObject() == probe_;
        const btCollisionObject* obj = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = impl_.ColliderOf(obj, probeFirst ? index1 : index0);
        if (c == nullptr) return 0;
        if (obj->getUserIndex3() == kOwnerBody && !LayerAccepted(*c, f_.layerMask)) return 0;
        // One collider can yield several contact points.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }

    std::vector<Collider*> found;

private:
    const PhysicsImpl& impl_;
    // Held by value, since callers pass the temporary MakeFilter returns, which is gone once the
    // callback has been constructed.
    PhysicsImpl::RayFilter f_;
    const btCollisionObject* probe_;
};

// Adds to Bullet's closest-hit callback the object filter, the layer check for body parts and the
// collider that was hit. The base class keeps the fraction, point and normal. The two ends must
// differ, or dir_ has no direction.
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
        // Has to run before the base call, which lowers m_closestHitFraction to this hit's own
        // fraction; compared afterwards, the hit would no longer be nearer and collider would not
        // be set.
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

// Places a temporary sphere at the position and asks Bullet what it touches. The probe is not
// added to the world, so nothing has to be removed afterwards. A zero or negative radius is raised
// to 0.0001, which makes the query act nearly as a point test.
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

bool Physics::autoSimulation() {
    return World::Get().System<PhysicsWorld>().autoSimulation;
}

void Physics::setAutoSimulation(bool on) {
    World::Get().System<PhysicsWorld>().autoSimulation = on;
}

void Physics::Simulate(float dt) {
    World::Get().System<PhysicsWorld>().Simulate(dt);
}

Vector3 Physics::gravity() {
    return World::Get().System<PhysicsWorld>().gravity();
}
void Physics::setGravity(Vector3 g) {
    World::Get().System<PhysicsWorld>().setGravity(g);
}
// This setting and autoSyncTransforms are kept on PhysicsImpl, while gravity and autoSimulation go
// through the PhysicsWorld system.
bool Physics::queriesHitTriggers() {
    return PhysicsImpl::Get().queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool on) {
    PhysicsImpl::Get().queriesHitTriggers = on;
}
bool Physics::autoSyncTransforms() {
    return PhysicsImpl::Get().autoSyncTransforms;
}
void Physics::setAutoSyncTransforms(bool on) {
    PhysicsImpl::Get().autoSyncTransforms = on;
}

// Finds the nearest hit in full and discards it, so it costs as much as the overload that returns
// the hit.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// The other Raycast overloads and Linecast end up here. An unusable direction or distance returns
// false before the physics world is touched, with hit unchanged.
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
    // MakeRay normalises the difference, so the distance is passed separately to stop the ray at
    // end. Equal points give a distance of 0 and so no hit.
    return Raycast(start, end - start, hit, Vector3::Distance(start, end), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return detail::OverlapSphereImpl(PhysicsImpl::Get(), position, radius, layerMask, triggers);
}

// Builds the full list of overlaps just to see whether it is empty.
bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

// Sweeps a sphere and reports the first surface that faces against its motion. As with Raycast,
// hit is written on success alone.
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    const detail::RaySetup r = detail::MakeRay(origin, direction, maxDistance);
    if (!r.valid) return false;
    PhysicsImpl& impl = PhysicsImpl::Get();
    impl.PrepareQuery();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // Both ends share the same rotation, so the box SweepTest works out has no turning to cover.
    const btTransform from(btQuaternion::getIdentity(), r.from), to(btQuaternion::getIdentity(), r.to);
    detail::SweepCallback cb(impl, detail::MakeFilter(impl, layerMask, triggers), r.from, r.to);
    impl.SweepTest(sphere, from, to, cb);
    if (!cb.hasHit() || cb.collider == nullptr) return false;
    hit = RaycastHit{};
    hit.point = detail::FromBt(cb.m_hitPointWorld);
    hit.normal = detail::FromBt(cb.m_hitNormalWorld.normalized());
    // This is how far the sphere's centre travels, not how far away the touched point is. A sphere
    // of radius 1 cast 20 units straight at a wall 10 ahead stops at fraction 0.45, so distance is
    // 9 while point lies on the wall.
    hit.distance = cb.m_closestHitFraction * r.length;
    impl.FillHit(cb.collider, hit);
    return true;
}

}  // namespace fc
