#include "engine/physics/character_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "tests/engine/physics/physics_fixture.h"

namespace fc {
namespace {

class Controllers : public test::PhysicsFixture {
protected:
    CharacterController* MakeWalker(Vector3 feet) {
        GameObject* go = Make("Walker");
        go->transform().setPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        cc->height = 2;
        cc->radius = 0.5f;
        return cc;
    }
    // Walks with gravity, one physics step per frame, as game code would from FixedUpdate.
    void Walk(CharacterController* cc, Vector3 velocity, int steps) {
        for (int i = 0; i < steps; ++i) {
            cc->Move((velocity + Vector3{0, -5, 0}) * 0.02f);
            StepPhysics(1);
        }
    }
};

TEST_F(Controllers, StandsOnTheGroundAndReportsBelow) {
    CharacterController* cc = MakeWalker({0, 1, 0});
    Walk(cc, {}, 20);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Below));
    EXPECT_NEAR(cc->transform().position().y, 0.0f, 0.02f);
}

TEST_F(Controllers, SlidesAlongAWallInsteadOfStopping) {
    MakeBox("Wall", {0, 1.5f, 3}, {20, 3, 1});  // face at z = 2.5
    CharacterController* cc = MakeWalker({0, 0, 0});
    Walk(cc, {}, 5);
    // Diagonally into the wall: the part along it carries on.
    Walk(cc, {3, 0, 3}, 100);
    const Vector3 p = cc->transform().position();
    EXPECT_NEAR(p.z, 2.0f, 0.05f);  // touching, not inside
    EXPECT_GT(p.x, 5.0f);
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_NEAR(cc->velocity().x, 3.0f, 0.3f);
    EXPECT_NEAR(cc->velocity().z, 0.0f, 0.3f);
}

TEST_F(Controllers, StepsUpALowLedgeButNotAHighOne) {
    MakeBox("Kerb", {0, 0.1f, 3}, {4, 0.2f, 2});   // 0.2 m: under the step offset
    MakeBox("Wall", {10, 0.5f, 3}, {4, 1.0f, 2});  // 1 m: a wall
    CharacterController* low = MakeWalker({0, 0, 0});
    CharacterController* high = MakeWalker({10, 0, 0});
    Walk(low, {}, 5);
    Walk(high, {}, 5);
    for (int i = 0; i < 100; ++i) {
        low->Move(Vector3{0, -5, 2} * 0.02f);
        high->Move(Vector3{0, -5, 2} * 0.02f);
        StepPhysics(1);
    }
    EXPECT_GT(low->transform().position().z, 3.0f);
    EXPECT_NEAR(low->transform().position().y, 0.2f, 0.03f);
    EXPECT_TRUE(low->isGrounded());
    EXPECT_LT(high->transform().position().z, 1.6f);
    EXPECT_NEAR(high->transform().position().y, 0.0f, 0.03f);
}

TEST_F(Controllers, WalksAlongAKerbWithAFootOverTheEdgeAndStaysOnTop) {
    // A kerb 0.15 high whose edge runs along x at z = 0; the walker's centre is within its radius of
    // the edge, on it or just past it, so the round bottom rests on the edge, and it walks along it.
    MakeBox("Road", {0, -0.5f, 0}, {40, 1, 40});
    MakeBox("Kerb", {0, 0.075f, 2}, {10, 0.15f, 4});
    for (const float inside : {0.3f, 0.0f, -0.1f}) {
        SCOPED_TRACE("centre " + std::to_string(inside) + " m in from the edge");
        CharacterController* cc = MakeWalker({0, 0.3f, inside});
        Walk(cc, {}, 10);
        ASSERT_NEAR(cc->transform().position().y, 0.15f, 0.03f);
        float lowest = 1;
        for (int i = 0; i < 60; ++i) {
            cc->Move(Vector3{2, -5, 0} * 0.02f);
            StepPhysics(1);
            lowest = std::min(lowest, cc->transform().position().y);
        }
        EXPECT_GT(cc->transform().position().x, 2.0f);
        EXPECT_GT(lowest, 0.1f);
        EXPECT_TRUE(cc->isGrounded());
        cc->gameObject().SetActive(false);
    }
}

TEST_F(Controllers, StopsAtWhateverStandsInItsWayButATrigger) {
    // Something 1.5 m tall whose near face is at z = 2.5, walked into for two seconds.
    enum class Kind { Wall, Crate, MovedBody, Trigger };
    for (const Kind kind : {Kind::Wall, Kind::Crate, Kind::MovedBody, Kind::Trigger}) {
        SCOPED_TRACE(static_cast<int>(kind));
        RestartWorld();
        MakeBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
        GameObject* thing = MakeBox("Thing", {0, 0.75f, 3}, {4, 1.5f, 1});
        if (kind == Kind::Crate) thing->AddComponent<Rigidbody>()->setMass(50);
        if (kind == Kind::MovedBody) thing->AddComponent<Rigidbody>()->setIsKinematic(true);
        if (kind == Kind::Trigger) thing->GetComponent<BoxCollider>()->isTrigger = true;
        CharacterController* cc = MakeWalker({0, 0, 0});
        Walk(cc, {}, 5);
        if (kind == Kind::MovedBody) {
            // It arrives from the side after the walker has started.
            thing->transform().setPosition({-10, 0.75f, 3});
            thing->GetComponent<Rigidbody>()->MovePosition({0, 0.75f, 3});
        }
        Walk(cc, {0, 0, 2}, 100);
        const float z = cc->transform().position().z;
        if (kind == Kind::Trigger)
            EXPECT_GT(z, 3.5f);
        else
            EXPECT_LT(z, 2.1f);
    }
}

TEST_F(Controllers, MeetsAndSeesABodyTheLastStepCarriedIntoItsWay) {
    // A crate flung sideways lands across the walker's way in one step, just before it moves.
    CharacterController* cc = MakeWalker({0, 0, 0});
    Walk(cc, {}, 5);
    Rigidbody* crate = MakeBody("Crate", {-3, 0.76f, 1.2f}, 5, {1, 1.5f, 1});  // near face at z = 0.7
    crate->useGravity = false;
    StepPhysics(1);
    crate->setVelocity({150, 0, 0});
    StepPhysics(1);
    ASSERT_NEAR(crate->transform().position().x, 0.0f, 0.1f);
    EXPECT_TRUE(HasFlag(cc->Move({0, 0, 1}), CollisionFlags::Sides));
    EXPECT_NEAR(cc->transform().position().z, 0.2f, 0.02f);
    // The controller's own look finds it too: its top, and the ground beside it.
    RaycastHit hit;
    ASSERT_TRUE(cc->Look({0, 3, 1.2f}, Vector3::down(), 5, hit, Physics::DefaultRaycastLayers));
    EXPECT_EQ(hit.rigidbody, crate);
    EXPECT_NEAR(hit.point.y, 1.51f, 0.02f);
    ASSERT_TRUE(cc->Look({3, 3, 1.2f}, Vector3::down(), 5, hit, Physics::DefaultRaycastLayers));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
    EXPECT_FALSE(cc->Look({3, 3, 1.2f}, Vector3::down(), 2, hit, Physics::DefaultRaycastLayers));
}

TEST_F(Controllers, MeetsTheRestingWorldAsItIsNowAfterItChangesNearby) {
    // A walker keeps what it found of the resting world about it from one move to the next. Things
    // that rested near its way change while it walks: each must be met where it is now.
    enum class Change { WallRemoved, WallMovedIntoTheWay, WallBuiltInTheWay, CrateMovedIntoTheWay };
    for (const Change change :
         {Change::WallRemoved, Change::WallMovedIntoTheWay, Change::WallBuiltInTheWay, Change::CrateMovedIntoTheWay}) {
        SCOPED_TRACE(static_cast<int>(change));
        RestartWorld();
        MakeBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
        const Vector3 inTheWay{0, 0.75f, 3}, beside{1.5f, 0.75f, 2};  // in the way: near face at z = 2.5
        GameObject* thing = nullptr;
        if (change == Change::WallRemoved) thing = MakeBox("Wall", inTheWay, {4, 1.5f, 1});
        if (change == Change::WallMovedIntoTheWay) thing = MakeBox("Wall", beside, {0.4f, 1.5f, 1});
        if (change == Change::CrateMovedIntoTheWay)
            thing = &MakeBody("Crate", beside, 50, {0.4f, 1.5f, 1})->gameObject();
        CharacterController* cc = MakeWalker({0, 0, 0});
        Walk(cc, {}, 50);  // long enough for a crate to fall asleep
        Walk(cc, {0, 0, 2}, 20);
        ASSERT_LT(cc->transform().position().z, 1.0f);
        switch (change) {
            case Change::WallRemoved:
                Destroy(thing);
                break;
            case Change::WallBuiltInTheWay:
                MakeBox("Wall", inTheWay, {4, 1.5f, 1});
                break;
            default:
                thing->transform().setPosition(inTheWay);
                break;
        }
        Walk(cc, {0, 0, 2}, 100);
        const float z = cc->transform().position().z;
        if (change == Change::WallRemoved)
            EXPECT_GT(z, 3.5f);
        else
            EXPECT_LT(z, 2.1f);
    }
}

TEST_F(Controllers, LooksAboutItselfFindWhatAWorldRayFinds) {
    // After a few steps the walker's looks near it read what its moves found; each must find what
    // a ray into the whole world finds, to the point: the edge of a kerb, a trigger, a layer
    // passed by, a wall seen from inside the walker, a crate that rests.
    MakeBox("Kerb", {0, 0.075f, 3}, {4, 0.15f, 2});  // top at 0.15, faces at z = 2 and x = +-2
    GameObject* trigger = MakeBox("Trigger", {-1.2f, 0.5f, 0.8f}, {0.5f, 1, 0.5f});
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    MakeBox("Passed", {1.2f, 0.5f, 0.8f}, {0.5f, 1, 0.5f})->setLayer(Layers::IgnoreRaycast);
    MakeBox("Wall", {0, 1, -1.2f}, {4, 2, 0.4f});
    MakeBody("Crate", {-1.4f, 0.5f, -0.2f}, 5, {0.6f, 1, 0.6f});
    CharacterController* cc = MakeWalker({0, 0, 0.4f});
    Walk(cc, {}, 60);
    Walk(cc, {0, 0, 0.5f}, 4);
    struct Case {
        const char* what;
        Vector3 from, direction;
        float distance;
    };
    const Case cases[] = {
        {"onto the kerb", {0, 1.15f, 2.4f}, Vector3::down(), 3},
        {"down the kerb's face", {0.5f, 1.15f, 2}, Vector3::down(), 3},
        {"down the kerb's side", {2, 1.15f, 2.4f}, Vector3::down(), 3},
        {"short of the ground", {0, 1.15f, 1.2f}, Vector3::down(), 1},
        {"through a trigger", {-1.2f, 1.5f, 0.8f}, Vector3::down(), 3},
        {"past a passed layer", {1.2f, 1.5f, 0.8f}, Vector3::down(), 3},
        {"from inside the walker at the wall", {0, 1, 0.5f}, Vector3::back(), 2},
        {"onto the crate", {-1.4f, 1.5f, -0.2f}, Vector3::down(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit near, world;
        const bool seen = cc->Look(c.from, c.direction, c.distance, near, Physics::DefaultRaycastLayers);
        ASSERT_EQ(seen, Physics::Raycast(c.from, c.direction, world, c.distance, Physics::DefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore));
        if (!seen) continue;
        EXPECT_EQ(near.point, world.point);
        EXPECT_EQ(near.collider, world.collider);
        EXPECT_EQ(near.normal, world.normal);
    }
}

TEST_F(Controllers, DoesNotClimbSlopesSteeperThanTheLimit) {
    // A 60 degree ramp rising along +Z from z = 2.
    GameObject* ramp = MakeBox("Ramp", {0, 0, 4}, {4, 0.2f, 8});
    ramp->transform().setRotation(Quaternion::Euler(-60, 0, 0));
    CharacterController* cc = MakeWalker({0, 0, 0});
    Walk(cc, {}, 5);
    Walk(cc, {0, 0, 3}, 100);
    EXPECT_LT(cc->transform().position().y, 0.5f);
}

TEST_F(Controllers, HitsTheCeilingAndIsSeenByRays) {
    MakeBox("Roof", {0, 3.5f, 0}, {4, 1, 4});  // underside at 3
    CharacterController* cc = MakeWalker({0, 0, 0});
    const CollisionFlags flags = cc->Move({0, 2, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    EXPECT_NEAR(cc->transform().position().y, 1.0f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{5, 2, 0}, Vector3{-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, cc);
    EXPECT_NEAR(hit.point.x, 0.5f, 0.02f);
}

TEST_F(Controllers, BlocksBodiesLikeAKinematicObject) {
    CharacterController* cc = MakeWalker({0, 0, 0});
    Walk(cc, {}, 5);
    Rigidbody* crate = MakeBody("Crate", {0, 4, 0});
    StepPhysics(100);
    EXPECT_NEAR(crate->transform().position().y, 2.5f, 0.1f);  // resting on the walker's head
}

}  // namespace
}  // namespace fc
