#include "engine/physics/detail/trigger_overlap.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace fc::detail {
namespace {

// Deeper than this counts as overlapping: shapes laid face to face stay apart whatever the rounding of their
// poses.
constexpr float kOverlap = 1e-5f;

constexpr int kShapes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                           CONVEX_HULL_SHAPE_PROXYTYPE};

// As Bullet's own test for two balls works it out, to the last bit.
float SphereSphere(const btSphereShape& a, const btTransform& ta, const btSphereShape& b, const btTransform& tb) {
    return (ta.getOrigin() - tb.getOrigin()).length() - (a.getRadius() + b.getRadius());
}

float SphereBox(const btSphereShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    const btVector3 p = tb.invXform(ta.getOrigin());
    // The box's core, rounded by its margin, as Bullet's own contacts see it.
    const btVector3 half = b.getHalfExtentsWithoutMargin();
    btVector3 outside(0, 0, 0);
    float inside = BT_LARGE_FLOAT;  // from the centre to the core's nearest face, when within it
    bool within = true;
    for (int i = 0; i < 3; ++i) {
        const float over = std::fabs(p[i]) - half[i];
        if (over > 0) {
            outside[i] = over;
            within = false;
        } else {
            inside = std::min(inside, -over);
        }
    }
    return (within ? -inside : outside.length()) - a.getRadius() - b.getMargin();
}

// The point of the capsule's inner segment nearest to p.
btVector3 NearestOnSegment(const btCapsuleShape& c, const btTransform& t, const btVector3& p) {
    const btVector3 axis = t.getBasis().getColumn(c.getUpAxis());
    const float along = std::clamp(axis.dot(p - t.getOrigin()), -c.getHalfHeight(), c.getHalfHeight());
    return t.getOrigin() + axis * along;
}

float SphereCapsule(const btSphereShape& a, const btTransform& ta, const btCapsuleShape& b, const btTransform& tb) {
    return (ta.getOrigin() - NearestOnSegment(b, tb, ta.getOrigin())).length() - a.getRadius() - b.getRadius();
}

// Any two convex shapes: Bullet's distance walk between their cores, less both
// margins. Cores that meet report nothing, and only then is the penetration
// search asked how deep.
struct DistanceResult final : btDiscreteCollisionDetectorInterface::Result {
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        found = true;
        distance = depth;
    }
    bool found = false;
    float distance = 0.0f;
};

float Cores(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btVoronoiSimplexSolver simplex;
    DistanceResult walk;
    btGjkPairDetector(&a, &b, &simplex, nullptr).getClosestPoints(input, walk, nullptr);
    if (walk.found) return walk.distance;
    btGjkEpaPenetrationDepthSolver depth;
    DistanceResult deep;
    simplex.reset();
    btGjkPairDetector(&a, &b, &simplex, &depth).getClosestPoints(input, deep, nullptr);
    return deep.found ? deep.distance : -1e-4f;
}

// One manifold of its own, holding a single point while the shapes overlap.
class TriggerAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    TriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                     const btCollisionObjectWrapper* w1)
        : btActivatingCollisionAlgorithm(ci, w0, w1),
          manifold_(m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject())) {}
    ~TriggerAlgorithm() override { m_dispatcher->releaseManifold(manifold_); }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        out->setPersistentManifold(manifold_);
        manifold_->clearManifold();
        const btTransform& t0 = w0->getWorldTransform();
        const btTransform& t1 = w1->getWorldTransform();
        const btCollisionShape& a = *w0->getCollisionShape();
        const btCollisionShape& b = *w1->getCollisionShape();
        const float d = TriggerOverlap::SignedDistance(a, t0, b, t1);
        // Two balls have no faces to lay together: they meet as Bullet's own test for them meets them.
        const bool balls = a.getShapeType() == SPHERE_SHAPE_PROXYTYPE && b.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        if (balls ? d >= 0 : d > -kOverlap) return;
        btVector3 normal = t0.getOrigin() - t1.getOrigin();
        normal = normal.length2() > 1e-12f ? normal.normalized() : btVector3(0, 1, 0);
        // Straight into the manifold: nothing reads a trigger point's friction, cache or callbacks, nor
        // its points in the shapes' own frames (the manifold is cleared at every look, never refreshed).
        const btVector3& onB = t1.getOrigin();
        const btVector3 onA = onB + normal * d;
        btManifoldPoint pt(btVector3(0, 0, 0), btVector3(0, 0, 0), normal, d);
        pt.m_positionWorldOnA = onA;
        pt.m_positionWorldOnB = onB;
        pt.m_partId0 = w0->m_partId;
        pt.m_index0 = w0->m_index;
        pt.m_partId1 = w1->m_partId;
        pt.m_index1 = w1->m_index;
        manifold_->addManifoldPoint(pt);
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

private:
    btPersistentManifold* manifold_;
};
// Made in the dispatcher's pool, whose blocks are sized for the largest of Bullet's own.
static_assert(sizeof(TriggerAlgorithm) <= sizeof(btConvexConvexAlgorithm));

}  // namespace

struct TriggerOverlap::CreateFunc final : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(btCollisionAlgorithmCreateFunc* own) : fallback(own) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        const bool trigger =
            !w0->getCollisionObject()->hasContactResponse() || !w1->getCollisionObject()->hasContactResponse();
        // A manifold handed in is shared with other parts of a shape: left to Bullet's own.
        if (!trigger || ci.m_manifold != nullptr) return fallback->CreateCollisionAlgorithm(ci, w0, w1);
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerAlgorithm));
        return new (mem) TriggerAlgorithm(ci, w0, w1);
    }
    btCollisionAlgorithmCreateFunc* fallback;
};

TriggerOverlap::TriggerOverlap(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    for (const int a : kShapes)
        for (const int b : kShapes) {
            // Bullet's own test for two boxes is as cheap and is kept.
            if (a == b && a == BOX_SHAPE_PROXYTYPE) continue;
            funcs_.push_back(std::make_unique<CreateFunc>(config.getCollisionAlgorithmCreateFunc(a, b)));
            dispatcher.registerCollisionCreateFunc(a, b, funcs_.back().get());
        }
}

TriggerOverlap::~TriggerOverlap() = default;

float TriggerOverlap::SignedDistance(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                                     const btTransform& tb) {
    const int ka = a.getShapeType(), kb = b.getShapeType();
    if (kb == SPHERE_SHAPE_PROXYTYPE && ka != SPHERE_SHAPE_PROXYTYPE) return SignedDistance(b, tb, a, ta);
    if (ka == SPHERE_SHAPE_PROXYTYPE) {
        const auto& sphere = static_cast<const btSphereShape&>(a);
        switch (kb) {
            case SPHERE_SHAPE_PROXYTYPE:
                return SphereSphere(sphere, ta, static_cast<const btSphereShape&>(b), tb);
            case BOX_SHAPE_PROXYTYPE:
                return SphereBox(sphere, ta, static_cast<const btBoxShape&>(b), tb);
            case CAPSULE_SHAPE_PROXYTYPE:
                return SphereCapsule(sphere, ta, static_cast<const btCapsuleShape&>(b), tb);
            default:
                break;
        }
    }
    return Cores(static_cast<const btConvexShape&>(a), ta, static_cast<const btConvexShape&>(b), tb);
}

}  // namespace fc::detail
