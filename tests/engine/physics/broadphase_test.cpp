// The broadphase's own pairing walks and pair cache against Bullet's
// broadphase, driven the same way: the same pairs in the same order and the
// same count of leaves met (which decides how many pairs each step's clean-up
// looks at), while a large proxy sweeps through a field of small ones that
// come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/physics_world_shared.h"

namespace fc::detail {
namespace {

struct Side {
    explicit Side(btDbvtBroadphase& bp, PairFilter& filter) : broadphase(bp) {
        bp.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }
    btDbvtBroadphase& broadphase;
    std::vector<btBroadphaseProxy*> proxies;  // by object, null once removed
};

TEST(PairingBroadphase, PairsAsBulletsBroadphaseDoesWhileALargeProxySweepsThroughMany) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    PairFilter filter;
    btDbvtBroadphase bullets;
    CountingPairCache counted;
    PairingBroadphase ours(&counted);
    ours.filter = &filter;
    Side sides[] = {Side(bullets, filter), Side(ours, filter)};

    // Objects 0 and 1 are large movers (a trigger that meets what rests, a body); the rest small boxes
    // that rest, half of them in a group the first large one passes by.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btVector3> centres, halves;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> field(-150.0f, 150.0f), size(0.2f, 3.0f);
    const auto add = [&](btVector3 centre, btVector3 half, int flags, int group, int mask) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setUserIndex(flags);
        obj->setUserIndex2(0);  // no body of its own
        obj->setUserIndex3(0);
        for (Side& side : sides)
            side.proxies.push_back(side.broadphase.createProxy(centre - half, centre + half, BOX_SHAPE_PROXYTYPE,
                                                               obj.get(), group, mask, &dispatcher));
        objects.push_back(std::move(obj));
        centres.push_back(centre);
        halves.push_back(half);
    };
    add({-120, 0, 0}, {60, 60, 60}, kMover | kTrigger, 1, 1);
    add({0, 0, 0}, {4, 2, 8}, kMover | kDynamic, 1, -1);
    for (int i = 0; i < 400; ++i) add({field(rng), 0, field(rng)}, {size(rng), size(rng), size(rng)}, 0, i % 2 + 1, -1);

    const auto move = [&](size_t i, btVector3 centre) {
        if (sides[0].proxies[i] == nullptr) return;
        centres[i] = centre;
        for (Side& side : sides)
            side.broadphase.setAabb(side.proxies[i], centre - halves[i], centre + halves[i], &dispatcher);
    };
    std::uniform_int_distribution<size_t> pick(2, 401);
    int most = 0;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // The large trigger sweeps along x, a little each step, once leaping; the body wanders.
        move(0, step == 250 ? btVector3(100, 0, 40) : centres[0] + btVector3(0.6f, 0, 0.1f));
        move(1, centres[1] + btVector3(field(rng), 0, field(rng)) * 0.01f);
        // Now and then a small box moves, leaves or comes.
        if (step % 7 == 0) move(pick(rng), {field(rng), 0, field(rng)});
        if (step % 11 == 0) {
            const size_t gone = pick(rng);
            if (sides[0].proxies[gone] != nullptr)
                for (Side& side : sides) {
                    side.broadphase.destroyProxy(side.proxies[gone], &dispatcher);
                    side.proxies[gone] = nullptr;
                }
        }
        if (step % 13 == 0) add({field(rng), 0, field(rng)}, {1, 1, 1}, 0, 1, -1);
        ASSERT_EQ(ours.m_newpairs, bullets.m_newpairs);
        for (Side& side : sides) side.broadphase.calculateOverlappingPairs(&dispatcher);
        const btBroadphasePairArray& a = bullets.getOverlappingPairCache()->getOverlappingPairArray();
        const btBroadphasePairArray& b = ours.getOverlappingPairCache()->getOverlappingPairArray();
        ASSERT_EQ(a.size(), b.size());
        most = std::max(most, a.size());
        for (int i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].m_pProxy0->m_uniqueId, b[i].m_pProxy0->m_uniqueId) << "pair " << i;
            ASSERT_EQ(a[i].m_pProxy1->m_uniqueId, b[i].m_pProxy1->m_uniqueId) << "pair " << i;
        }
        // Our cache knows how many pairs each proxy is in, which is what lets a removal skip its scans.
        for (const btBroadphaseProxy* proxy : sides[1].proxies) {
            if (proxy == nullptr) continue;
            int in = 0;
            for (int i = 0; i < b.size(); ++i) in += b[i].m_pProxy0 == proxy || b[i].m_pProxy1 == proxy;
            ASSERT_EQ(counted.PairsOf(proxy), in) << "proxy " << proxy->m_uniqueId;
        }
    }
    // The sweep met a good many of the boxes at a time.
    EXPECT_GT(most, 20);
    for (Side& side : sides)
        for (btBroadphaseProxy* proxy : side.proxies)
            if (proxy != nullptr) side.broadphase.destroyProxy(proxy, &dispatcher);
}

}  // namespace
}  // namespace fc::detail
