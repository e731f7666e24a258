#pragma once
// Private to engine/physics: the narrow phase of a pair with a trigger on
// either side. A trigger only needs to know whether the two shapes overlap,
// not where or how deep, so a sphere against a box or a capsule is met in
// closed form, and other convex pairs by Bullet's distance walk between their
// cores, asking its penetration search only when the cores meet. Boxes are
// rounded by their margin as Bullet's own tests round them, so a trigger
// enters and leaves on the same steps as before; two balls meet exactly when
// Bullet's own test for them would. An overlap leaves one contact point of
// negative distance in the pair's manifold; shapes apart leave none. Pairs
// without a trigger, and two boxes (Bullet's own test for those is as cheap),
// keep the configuration's algorithms.
//
//   auto overlap = std::make_unique<TriggerOverlap>(*dispatcher, *config);  // outlives the dispatcher's pairs
//   float d = TriggerOverlap::SignedDistance(shapeA, poseA, shapeB, poseB);  // < 0: they overlap
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace fc::detail {

class TriggerOverlap {
public:
    TriggerOverlap(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    ~TriggerOverlap();
    TriggerOverlap(const TriggerOverlap&) = delete;
    TriggerOverlap& operator=(const TriggerOverlap&) = delete;

    // For two shapes of the kinds Handles names: negative when they overlap,
    // otherwise how far apart they are.
    static float SignedDistance(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                                const btTransform& poseB);

private:
    struct CreateFunc;
    std::vector<std::unique_ptr<CreateFunc>> funcs_;
};

}  // namespace fc::detail
