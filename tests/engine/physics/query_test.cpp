/*
 * Checks the Physics queries (rays, lines, sphere casts and overlaps) against scenes small enough
 * to work out by hand. Tests build boxes, meshes or bodies, ask a query and compare the collider,
 * distance or normal with the geometry. Some tests query straight after a change and others step
 * first, because whether a query sees an unstepped change is itself under test. Several hit
 * triggers, layers or synchronising through switches that belong to Physics rather than to one
 * query, so the order of calls within such a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace fc {
namespace {

using Queries = test::PhysicsFixture;

// Three walls across the +Z axis at z = 5, 10 and 15, on layers 0, 8 and 2.
class RayScene : public test::PhysicsFixture {
protected:
    // The base set-up runs first so that the ground exists too. It never shows up in the level
    // rays below: they run at y = 1, parallel to its top at y = 0.
    void SetUp() override {
        PhysicsFixture::SetUp();
        near_ = MakeBox("Near", {0, 1, 5}, {4, 2, 0.5f});
        mid_ = MakeBox("Mid", {0, 1, 10}, {4, 2, 0.5f});
        far_ = MakeBox("Far", {0, 1, 15}, {4, 2, 0.5f});
        mid_->setLayer(8);
        far_->setLayer(2);
    }
    GameObject* near_ = nullptr;
    GameObject* mid_ = nullptr;
    GameObject* far_ = nullptr;
};

TEST_F(RayScene, NearestHitWithPointNormalDistanceAndObject) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.collider, near_->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.gameObject, near_);
    EXPECT_EQ(hit.transform, &near_->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 4.5f));
}

struct MaskCase {
    int mask;
    const char* expected;  // nullptr: no hit
};

// Takes WithParamInterface rather than TestWithParam because RayScene already derives from the
// gtest Test class, which must not be inherited twice.
class RayMasks : public RayScene, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMasks, LayerMaskPicksTheNearestAcceptedCollider) {
    const MaskCase c = GetParam();
    RaycastHit hit;
    const bool found = Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100, c.mask);
    if (c.expected == nullptr) {
        EXPECT_FALSE(found);
    } else {
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.gameObject->name(), c.expected);
    }
}

// Near is on layer 0, Mid on 8 and Far on 2. So ~1 removes Near and leaves Mid as the nearest,
// while taking away bits 0 and 8 leaves only Far, which AllLayers accepts and the default mask
// does not. A mask of 0 accepts nothing.
INSTANTIATE_TEST_SUITE_P(Table, RayMasks,
                         ::testing::Values(MaskCase{Physics::DefaultRaycastLayers, "Near"}, MaskCase{1 << 8, "Mid"},
                                           MaskCase{~1, "Mid"}, MaskCase{1 << 2, "Far"},
                                           // The default mask never sees the ignore-raycast layer.
                                           MaskCase{Physics::DefaultRaycastLayers & ~1 & ~(1 << 8), nullptr},
                                           MaskCase{Physics::AllLayers & ~1 & ~(1 << 8), "Far"}, MaskCase{0, nullptr}));

// Markers on the sensor layers are passed by as the ignore-raycast layer is, unless a mask names them.
TEST_F(RayScene, DefaultRaysPassTheSensorLayers) {
    // Tries both ends of the sensor range, so a bound that is off by one shows up. With Near on
    // such a layer the default ray goes on to Mid, and a mask naming that layer brings Near back.
    for (const int layer : {Layers::FirstSensor, Layers::LastSensor}) {
        SCOPED_TRACE(layer);
        near_->setLayer(layer);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100));
        EXPECT_EQ(hit.gameObject, mid_);
        ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100, Layers::Bit(layer)));
        EXPECT_EQ(hit.gameObject, near_);
    }
    // The layer below the sensor layers is an ordinary one.
    near_->setLayer(Layers::FirstSensor - 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.gameObject, near_);
}

TEST_F(RayScene, RaycastAllListsEveryHitNearestFirst) {
    // AllLayers is needed for three hits: the default mask would pass by Far on layer 2. Far's
    // near face is at 15 - 0.25 = 14.75.
    const auto hits = Physics::RaycastAll(Vector3{0, 1, 0}, Vector3::forward(), 100, Physics::AllLayers);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, near_);
    EXPECT_EQ(hits[1].gameObject, mid_);
    EXPECT_EQ(hits[2].gameObject, far_);
    EXPECT_NEAR(hits[2].distance, 14.75f, 1e-3f);
}

// Long thin slabs like a city's roads, under short rays like a wheel's: every
// ray must meet the top face where it is.
enum class Slab { Sized, Scaled, Turned, OnABody, Ball };

// Each kind reaches the same top height by another route (collider size, object scale, rotation, a
// body, a curved shape), so one test can hold them all to the same distances.
class ShortRaysOnSlabs : public test::PhysicsFixture, public ::testing::WithParamInterface<Slab> {
protected:
    // Builds the slab with its top at y = 1 over x in [-5, 5], z in [-200, 200]; returns its collider.
    Collider* Build(Slab kind) {
        GameObject* go = Make("Slab");
        switch (kind) {
            case Slab::Sized:
                // Centre 0.95 plus half of the 0.1 thickness puts the top at y = 1.
                go->transform().setPosition({0, 0.95f, 0});
                return SizedBox(*go);
            case Slab::Scaled:
            case Slab::OnABody: {
                go->transform().setPosition({0, 0.95f, 0});
                go->transform().setLocalScale({10, 0.1f, 400});  // a unit box scaled with its object
                auto* box = go->AddComponent<BoxCollider>();
                if (kind == Slab::OnABody) {
                    auto* rb = go->AddComponent<Rigidbody>();
                    // Kinematic, so that gravity does not pull the slab off its height during the
                    // step before the rays.
                    rb->setIsKinematic(true);
                }
                return box;
            }
            case Slab::Turned:
                // Turned half a turn about its long axis: the same slab, its other face up.
                go->transform().setPosition({0, 0.95f, 0});
                go->transform().setEulerAngles({0, 0, 180});
                return SizedBox(*go);
            case Slab::Ball: {
                // A ball so large that its top is nearly flat over the slab's width.
                go->transform().setPosition({0, 1.0f - 1000.0f, 0});
                // The centre is at y = 1 - 1000 = -999, so a radius of 1000 brings the crown to y
                // = 1.
                auto* ball = go->AddComponent<SphereCollider>();
                ball->setRadius(1000.0f);
                return ball;
            }
        }
        // Reached only by a value outside the enum, as each case above returns.
        return nullptr;
    }
    static Collider* SizedBox(GameObject& go) {
        auto* box = go.AddComponent<BoxCollider>();
        box->setSize({10, 0.1f, 400});
        return box;
    }
};

std::string SlabName(const ::testing::TestParamInfo<Slab>& info) {
    // Indexed by the enumerator's value, so the order must follow Slab. gtest puts these into the
    // test names, which must be unique and made of letters, digits and the like.
    constexpr const char* kNames[] = {"Sized", "Scaled", "Turned", "OnABody", "Ball"};
    return kNames[static_cast<int>(info.param)];
}

// Spreads 400 short rays over the slab and counts failures, so that a bad shape gives two totals
// instead of hundreds of messages. The start height runs from 0.5 to just under 0.7 above the
// face, so a ray 0.75 long can always reach it, but by little more than 0.05 at the least.
TEST_P(ShortRaysOnSlabs, EveryRayMeetsTheTopFaceAtItsDistance) {
    Collider* slab = Build(GetParam());
    StepPhysics(1);
    int missed = 0, wrong = 0;
    for (int i = 0; i < 400; ++i) {
        const float x = -4.5f + 9.0f * static_cast<float>(i % 37) / 37.0f;
        // The ball's top rises above the ground only near its crown.
        const float reach = GetParam() == Slab::Ball ? 40.0f : 190.0f;
        // Runs from -reach to just under +reach. For the ball, the surface sinks to the ground
        // about 44.7 m from the crown (the root of 1000² - 999²), so 40 keeps the points above it,
        // by about 0.19 at the far corner.
        const float z = reach * (2.0f * static_cast<float>(i) / 400.0f - 1.0f);
        const float above = 0.5f + 0.2f * static_cast<float>((i * 37) % 101) / 101.0f;
        Vector3 top{x, 1.0f, z}, normal = Vector3::up();
        if (GetParam() == Slab::Ball) {
            // Height of the sphere over (x, z), from its centre at y = -999. The normal is the
            // direction from that centre to the point, hence the 999 added back.
            top.y = std::sqrt(1000.0f * 1000.0f - x * x - z * z) - 999.0f;
            normal = Vector3{x, top.y + 999.0f, z}.normalized();
        }
        RaycastHit hit;
        if (!Physics::Raycast(top + Vector3::up() * above, Vector3::down(), hit, 0.75f)) {
            ++missed;
            continue;
        }
        // The rays go straight down, so the distance equals the start height even on the curved
        // ball. The collider is compared as well because near the ball's edge a ray is long enough
        // to reach the ground.
        if (hit.collider != slab || std::fabs(hit.distance - above) > 2e-3f ||
            Vector3::Dot(hit.normal, normal) < 0.999f)
            ++wrong;
    }
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortRaysOnSlabs,
                         ::testing::Values(Slab::Sized, Slab::Scaled, Slab::Turned, Slab::OnABody, Slab::Ball),
                         SlabName);

TEST_F(RayScene, TriggersAreHitUnlessTheQueryIgnoresThem) {
    // The zone fills z = 1.5 to 2.5, in front of Near, so whichever object is hit tells whether
    // triggers counted.
    GameObject* zone = MakeBox("Zone", {0, 1, 2}, {4, 2, 1});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.gameObject, zone);
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject, near_);
    // The next ray is the same call as the first one, with no trigger choice given, so only this
    // switch can change its answer from the zone to Near.
    Physics::setQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.gameObject, near_);
}

TEST_F(RayScene, MovingAStaticColliderByCodeMovesItForRays) {
    RaycastHit hit;
    // No step follows: the ray itself has to find the wall at its new place, with its face at 3 -
    // 0.25 = 2.75.
    near_->transform().setPosition({0, 1, 3});
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
    near_->transform().setPosition({50, 1, 3});  // out of the way, same frame
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject, mid_);
    StepPhysics(3);
    ASSERT_TRUE(Physics::Raycast(Vector3{50, 1, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject, near_);
    // Resized by code, too.
    near_->GetComponent<BoxCollider>()->setSize({4, 2, 2.5f});
    // Now 2.5 deep about z = 3, the wall has its near face at 3 - 1.25 = 1.75.
    ASSERT_TRUE(Physics::Raycast(Vector3{50, 1, 0}, Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 1.75f, 1e-3f);
}

TEST_F(RayScene, ARayFromInsideAColliderPassesThroughIt) {
    RaycastHit hit;
    // The origin is at the centre of Near, which spans z = 4.75 to 5.25, so the first surface
    // reported is Mid's.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 5}, Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject, mid_);
}

TEST_F(RayScene, CameraStyleRayAndLinecast) {
    RaycastHit hit;
    // Aimed at (0, 1, 4.75), the middle of Near's front face; the direction is not of unit length.
    // The two lines after it end beyond that face and short of it.
    const Ray ray({0, 5, 0}, Vector3{0, -4, 4.75f});
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100));
    EXPECT_EQ(hit.gameObject, near_);
    EXPECT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 6}));
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 4}));
}

TEST_F(Queries, RaysSeeDynamicBodiesWhereTheStepLeftThem) {
    Rigidbody* rb = MakeBody("Bullet", {0, 10, 0});
    rb->useGravity = false;
    // 50 m/s over 10 steps of 0.02 s carries it 10 m; without gravity it stays at y = 10, below
    // the ray's start.
    rb->setVelocity({0, 0, 50});
    StepPhysics(10);
    const float z = rb->transform().position().z;
    EXPECT_NEAR(z, 10.0f, 0.1f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 20, z}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, rb);
}

// A row of a thousand posts made one after another, as a street is, and a ray
// down the row past all of them but the last: it meets that one however deep
// the broadphase's tree of the row has grown.
TEST_F(Queries, ARayDownALongRowMeetsWhatLiesAtItsEnd) {
    // Posts span x = 1.75 to 2.25 and End spans -0.5 to 0.5, so both origins have a clear way past
    // the posts to End's face at z = 2999.5, which is 3009.5 from z = -10. The second query shifts
    // the origin to x = 2, where it crosses each post and misses End.
    for (int i = 0; i < 1000; ++i)
        MakeBox("Post" + std::to_string(i), {2.0f, 1, 3.0f * static_cast<float>(i)}, {0.5f, 2, 0.5f});
    GameObject* end = MakeBox("End", {0, 1, 3000}, {1, 2, 1});
    const Vector3 origins[] = {{0, 1, -10}, {0.3f, 1.5f, -10}};
    for (const Vector3 origin : origins) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, Vector3::forward(), hit, 5000));
        EXPECT_EQ(hit.gameObject, end);
        EXPECT_NEAR(hit.distance, 3009.5f, 1e-2f);
        const std::vector<RaycastHit> all =
            Physics::RaycastAll(origin + Vector3{2.0f - origin.x, 0, 0}, Vector3::forward(), 5000);
        EXPECT_EQ(all.size(), 1000u) << "every post along the row";
    }
}

TEST_F(Queries, OverlapSphereFindsTouchingColliders) {
    MakeBox("A", {1.5f, 0.5f, 0});
    MakeBox("B", {5, 0.5f, 0});
    GameObject* zone = MakeBox("Zone", {-1.5f, 0.5f, 0});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->name());
        // Sorted so that the comparison does not depend on the order in which the query found
        // them.
        std::sort(out.begin(), out.end());
        return out;
    };
    // The nearest edge of A is at (1, 1, 0), about 1.02 from the centre and so within 1.1; Zone
    // mirrors it. The ground is 1.2 below and stays out. The lower sphere further down touches the
    // ground but ends 0.5 short of both boxes.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1.2f, 0}, 1.1f)), (std::vector<std::string>{"A", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1.2f, 0}, 1.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"A"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.2f, 0}, 0.5f)), (std::vector<std::string>{"Ground"}));
    EXPECT_TRUE(Physics::CheckSphere({5, 0.5f, 0}, 0.1f));
}

TEST_F(Queries, SphereCastAndGravity) {
    MakeBox("Wall", {0, 1, 5}, {4, 2, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, Vector3::forward(), hit, 20));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
    // The distance is how far the sphere's centre travels: the face at 4.75 less the radius of
    // 0.5.
    EXPECT_NEAR(hit.distance, 4.25f, 0.02f);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    Rigidbody* rb = MakeBody("Crate", {0, 20, 20});
    // Under normal gravity the crate would fall about 0.2 m in these 0.2 s, far beyond the
    // tolerance.
    Physics::setGravity({0, 0, 0});
    StepPhysics(10);
    EXPECT_NEAR(rb->transform().position().y, 20.0f, 1e-4f);
}

TEST_F(Queries, MeshColliderIsHitAndHoldsBodies) {
    GameObject* ramp = Make("Ramp");
    ramp->transform().setPosition({20, 0, 0});
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // The index order makes the cross product of each triangle's first two edges point up, which
    // matches the upward normal expected below.
    mesh->SetMesh({{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}, {-5, 1, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{20, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    Rigidbody* rb = MakeBody("Crate", {20, 3, 0});
    StepPhysics(100);
    // The mesh is at y = 1 and the crate's half height is 0.5; had it fallen through to the ground
    // it would rest at 0.5.
    EXPECT_NEAR(rb->transform().position().y, 1.5f, 0.05f);
    const Bounds b = mesh->bounds();
    EXPECT_NEAR(b.size().x, 10.0f, 0.1f);
    EXPECT_NEAR(b.center.x, 20.0f, 1e-3f);
}

TEST_F(Queries, BadMeshIndicesAreDroppedNotRead) {
    GameObject* go = Make("Broken");
    auto* mesh = go->AddComponent<MeshCollider>();
    // Only indices 0 to 2 are valid. The second triangle names 7 and the third -1, so just the
    // first one may remain. The ray at x = 2, z = 0 falls inside it, and the collider check rules
    // out a hit on the ground beneath.
    mesh->SetMesh({{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}}, {0, 2, 1, 0, 7, 2, -1, 0, 1});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Vector3{2, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, mesh);
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {

// Queries that only look: with autoSyncTransforms off a query sees the world as the last step left
// it (a collider moved or made since is not seen there yet), and brings nothing up to date.
TEST_F(Queries, LookingOnlySeesTheWorldAsTheLastStepLeftIt) {
    GameObject* wall = MakeBox("Wall", {0, 1, 5}, {4, 2, 0.5f});
    // Puts the wall into the stepped world at z = 5; the move and the new box come after it and so
    // are pending when the looks begin.
    StepPhysics();
    wall->transform().setPosition({0, 1, 8});
    MakeBox("New", {0, 1, 3}, {4, 2, 0.5f});
    RaycastHit hit;
    Physics::setAutoSyncTransforms(false);
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f) << "where the last step left it";
    EXPECT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.gameObject, wall) << "the first look brought nothing up to date";
    // With synchronising back on, the same ray takes in both pending changes: New's face at 2.75
    // now comes before the wall, which has moved to z = 8.
    Physics::setAutoSyncTransforms(true);
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, 0}, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.gameObject->name(), "New");
}

}  // namespace
}  // namespace fc
