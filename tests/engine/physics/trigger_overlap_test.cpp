// The trigger pairs' overlap test against Bullet's general convex distance
// (GJK with its penetration search) on shapes placed at random.
#include "engine/physics/detail/trigger_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace fc::detail {
namespace {

float BulletDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&a, &b, &simplex, &depth);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    return result.m_hasResult ? result.m_distance : BT_LARGE_FLOAT;
}

TEST(TriggerOverlap, AgreesWithBulletsConvexDistanceOnRandomPoses) {
    btSphereShape sphere(0.8f);
    btBoxShape box(btVector3(1.5f, 0.4f, 0.9f));
    btBoxShape thin(btVector3(2.0f, 0.05f, 2.0f));
    thin.setMargin(0.01f);
    btCapsuleShape capsule(0.4f, 1.6f);
    btCapsuleShapeZ lying(0.3f, 2.0f);
    const btVector3 corners[] = {{-1, -0.5f, -0.7f}, {1, -0.5f, -0.7f}, {0, 0.8f, 0}, {0.2f, -0.5f, 1}};
    btConvexHullShape hull(&corners[0].x(), 4, sizeof(btVector3));
    const std::pair<const char*, const btConvexShape*> shapes[] = {{"sphere", &sphere},       {"box", &box},
                                                                   {"thin box", &thin},       {"capsule", &capsule},
                                                                   {"lying capsule", &lying}, {"hull", &hull}};
    // A sphere against anything is met in closed form, which gives the distance itself.
    const auto exact = [](const btConvexShape& a, const btConvexShape& b) {
        return a.getShapeType() == SPHERE_SHAPE_PROXYTYPE || b.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-2.0f, 2.0f), turn(-3.14159f, 3.14159f);
    const auto pose = [&] {
        btQuaternion q;
        q.setEulerZYX(turn(rng), turn(rng), turn(rng));
        return btTransform(q, btVector3(place(rng), place(rng), place(rng)));
    };
    for (const auto& [nameA, a] : shapes)
        for (const auto& [nameB, b] : shapes) {
            SCOPED_TRACE(std::string(nameA) + " against " + nameB);
            int overlaps = 0, apart = 0;
            for (int i = 0; i < 400; ++i) {
                // Every other pose turns both alike, as a car's own sensor box sits in its body.
                const btTransform ta = pose();
                btTransform tb = pose();
                if (i % 2 == 1) tb.setRotation(ta.getRotation());
                const float ours = TriggerOverlap::SignedDistance(*a, ta, *b, tb);
                const float theirs = BulletDistance(*a, ta, *b, tb);
                if (std::fabs(theirs) < 0.05f) continue;  // too near the surface for either to be sure
                (theirs < 0 ? overlaps : apart) += 1;
                ASSERT_EQ(ours < 0, theirs < 0) << "pose " << i << ": ours " << ours << ", Bullet's " << theirs;
                // Bullet's walk stops within about a percent of the distance.
                if (theirs > 0 && exact(*a, *b)) {
                    EXPECT_NEAR(ours, theirs, 0.005f + 0.01f * theirs) << "pose " << i;
                }
            }
            // Both outcomes were tried.
            EXPECT_GT(overlaps, 10);
            EXPECT_GT(apart, 10);
        }
}

}  // namespace
}  // namespace fc::detail
