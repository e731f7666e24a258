/*
 * Checks how a Rigidbody falls, responds to forces, collides, sleeps and shares its pose with its
 * Transform. The tests place bodies through the fixture, change them by setters, forces or
 * Transform writes, and mostly let StepPhysics carry those changes into the simulation before
 * reading results back. The expected numbers rest on a step of 0.02 s, so 50 steps make one
 * second, and on a ground whose top is at y = 0. Bodies made without a size are 1 m cubes, which
 * therefore rest with their centre at 0.5.
 */
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace fc {
namespace {

using PhysicsBodies = test::PhysicsFixture;

TEST_F(PhysicsBodies, BodyFallsAndRestsOnTheGround) {
    Rigidbody* rb = MakeBody("Crate", {0, 5, 0});
    StepPhysics(10);
    EXPECT_LT(rb->transform().position().y, 5.0f);
    // Ten steps are 0.2 s, so free fall gives about -1.96 m/s, well past the bound.
    EXPECT_LT(rb->velocity().y, -1.0f);
    // The remaining fall of roughly 4.3 m takes under a second; four seconds leave time for the
    // landing to settle.
    StepPhysics(200);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(rb->transform().rotation(), Quaternion::identity()), 0.0f, 1.0f);
    // Sleep is checked apart from rest, since a body has to stay still for a while before it falls
    // asleep.
    StepPhysics(150);
    EXPECT_TRUE(rb->IsSleeping());
}

struct ForceCase {
    ForceMode mode;
    float amount;
    // Change of speed along x in m/s, worked out for the 2 kg body the test makes.
    float expectedDeltaV;
};

class ForceModes : public test::PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, VelocityChangeAfterOneStepOnAMassOfTwo) {
    const ForceCase c = GetParam();
    Rigidbody* rb = MakeBody("Puck", {0, 10, 0}, 2.0f);
    // Without gravity the y velocity must stay zero, so whatever changes comes from the force
    // alone.
    rb->useGravity = false;
    rb->angularDrag = 0.0f;
    rb->AddForce({c.amount, 0, 0}, c.mode);
    StepPhysics(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedDeltaV, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
    // Continuous modes act for one step only; the rest carry on unchanged.
    StepPhysics(1);
    // A force that was not cleared after the first step would show here: the Force case would read
    // 0.2 instead of 0.1.
    EXPECT_NEAR(rb->velocity().x, c.expectedDeltaV, 1e-4f);
}

// With mass 2, Impulse divides by mass (10 / 2 = 5) and VelocityChange ignores it (10). Force and
// Acceleration also scale by the step: 10 / 2 * 0.02 = 0.1 and 10 * 0.02 = 0.2.
INSTANTIATE_TEST_SUITE_P(Table, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Impulse, 10, 5},
                                           ForceCase{ForceMode::VelocityChange, 10, 10},
                                           ForceCase{ForceMode::Force, 10, 10 / 2.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10, 10 * 0.02f}));

TEST_F(PhysicsBodies, RelativeForceAndTorqueModes) {
    Rigidbody* rb = MakeBody("Puck", {0, 10, 0}, 2.0f);
    rb->useGravity = false;
    rb->angularDrag = 0.0f;
    rb->transform().setRotation(Quaternion::Euler(0, 90, 0));  // local forward is world right
    // Must follow the rotation above, with no step between, so the force has to use the
    // orientation just written to the Transform. The mass of 2 must not matter: dividing by it
    // would give 2 rather than 4.
    rb->AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    StepPhysics(1);
    EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 3.0f, 1e-3f);
}

TEST_F(PhysicsBodies, DragSlowsByItsRatePerStep) {
    Rigidbody* rb = MakeBody("Puck", {0, 10, 0});
    rb->useGravity = false;
    rb->drag = 5.0f;
    rb->setVelocity({10, 0, 0});
    StepPhysics(1);
    // The expected speed is 10 * (1 - 0.1) = 9. The tolerance is tight enough to reject
    // exponential decay, which would give about 9.05.
    EXPECT_NEAR(rb->velocity().x, 10.0f * (1.0f - 5.0f * 0.02f), 1e-3f);
}

TEST_F(PhysicsBodies, KinematicBodyFollowsItsTransformAndPushesBodies) {
    // The platform is 0.5 thick and centred at 0.25, so its top is at 0.5 and the crate rests with
    // its centre at 1.0.
    Rigidbody* platform = MakeBody("Platform", {0, 0.25f, 0}, 1.0f, {4, 0.5f, 4});
    platform->setIsKinematic(true);
    Rigidbody* crate = MakeBody("Crate", {0, 1.0f, 0});
    StepPhysics(30);
    const float rest = crate->transform().position().y;
    EXPECT_NEAR(rest, 1.0f, 0.05f);
    for (int i = 0; i < 50; ++i) {
        // One target per step, 0.02 m further each time, lifts the platform by 1 m in 50 steps at
        // 1 m/s, slowly enough for the crate to stay on it.
        platform->MovePosition(platform->position() + Vector3{0, 0.02f, 0});
        StepPhysics(1);
    }
    EXPECT_NEAR(platform->transform().position().y, 1.25f, 1e-3f);
    EXPECT_NEAR(crate->transform().position().y, rest + 1.0f, 0.06f);
    // Moved by code it goes there at once and stays.
    platform->transform().setPosition({20, 0.25f, 0});
    StepPhysics(5);
    EXPECT_NEAR(platform->transform().position().x, 20.0f, 1e-4f);
    EXPECT_TRUE(Physics::Raycast(Vector3{20, 5, 0}, Vector3::down()));
}

TEST_F(PhysicsBodies, TeleportKeepsTheBodyWhereCodePutIt) {
    Rigidbody* rb = MakeBody("Crate", {0, 0.5f, 0});
    StepPhysics(5);
    rb->transform().setPosition({10, 3, 10});
    StepPhysics(1);
    EXPECT_NEAR(rb->transform().position().x, 10.0f, 1e-3f);
    // One step of gravity drops the crate about 4 mm from its new height, so the body must have
    // taken the Transform's pose and gone on simulating from there.
    EXPECT_LT(rb->transform().position().y, 3.0f);
    EXPECT_GT(rb->transform().position().y, 2.9f);
}

TEST_F(PhysicsBodies, ChildCollidersArePartsOfTheBody) {
    GameObject* car = Make("Car");
    car->transform().setPosition({0, 3, 0});
    // The body exists before any collider does; the boxes added to children later must still
    // attach to it.
    auto* rb = car->AddComponent<Rigidbody>();
    rb->setMass(100);
    GameObject* cabin = Make("Cabin");
    cabin->transform().SetParent(&car->transform(), false);
    cabin->transform().setLocalPosition({0, 1, 0});
    auto* cabinBox = cabin->AddComponent<BoxCollider>();
    GameObject* chassis = Make("Chassis");
    chassis->transform().SetParent(&car->transform(), false);
    auto* chassisBox = chassis->AddComponent<BoxCollider>();
    chassisBox->setSize({2, 1, 4});
    StepPhysics(100);
    EXPECT_EQ(cabinBox->attachedRigidbody(), rb);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);  // chassis rests on the ground, cabin on top
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, cabinBox);
    // The hit names the body's Transform, while the collider stays the child's own box.
    EXPECT_EQ(hit.transform, &car->transform());
    EXPECT_EQ(hit.rigidbody, rb);
    // Car centre at 0.5, cabin centre 1 m above it, and half the cabin's height: 0.5 + 1 + 0.5 =
    // 2.
    EXPECT_NEAR(hit.point.y, 2.0f, 0.06f);
    // The centre of mass sits between the parts, weighted by volume.
    EXPECT_NEAR(rb->centerOfMass().y, 1.0f / 9.0f, 0.01f);
}

TEST_F(PhysicsBodies, RemovingTheBodyLeavesItsCollidersStatic) {
    Rigidbody* rb = MakeBody("Crate", {0, 5, 0});
    StepPhysics(10);
    // Fetched before Destroy, because rb must not be used once the body is gone.
    GameObject* crate = &rb->gameObject();
    Destroy(rb);
    StepPhysics(1);  // the body goes at the end of this frame
    EXPECT_EQ(crate->GetComponent<Rigidbody>(), nullptr);
    const float y = crate->transform().position().y;
    EXPECT_GT(y, 3.0f);
    StepPhysics(20);
    EXPECT_FLOAT_EQ(crate->transform().position().y, y);
    EXPECT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down()));
}

TEST_F(PhysicsBodies, FrozenRotationStaysUpright) {
    Rigidbody* rb = MakeBody("Pillar", {0, 1.5f, 0}, 1.0f, {0.5f, 3, 0.5f});
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    // The push acts 1 m above the pillar's centre, so it would tip the pillar over if rotation
    // were free.
    rb->AddForceAtPosition({50, 0, 0}, Vector3{0, 2.5f, 0}, ForceMode::Impulse);
    StepPhysics(50);
    EXPECT_NEAR(Quaternion::Angle(rb->transform().rotation(), Quaternion::identity()), 0.0f, 0.5f);
    EXPECT_GT(rb->transform().position().x, 1.0f);
}

TEST_F(PhysicsBodies, SleepAndWakeUp) {
    Rigidbody* rb = MakeBody("Crate", {0, 3, 0});
    rb->Sleep();
    StepPhysics(10);
    EXPECT_TRUE(rb->IsSleeping());
    // Asleep in mid-air, the body is not moved by gravity until it is woken.
    EXPECT_NEAR(rb->transform().position().y, 3.0f, 1e-5f);
    rb->WakeUp();
    StepPhysics(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform().position().y, 3.0f);
}

// A static collider moved by code wakes the sleeping bodies it meets where it
// now stands, and those alone.
TEST_F(PhysicsBodies, StaticColliderMovedByCodeWakesTheSleepersItMeets) {
    GameObject* shelf = MakeBox("Shelf", {10, 2, 0}, {2, 0.2f, 2});
    Rigidbody* onShelf = MakeBody("OnShelf", {10, 2.61f, 0}, 5.0f);
    // Spans x from 12.1 to 13.1 on the ground, while the moved shelf ends at 11.2 with its
    // underside at 1.9.
    Rigidbody* beside = MakeBody("Beside", {12.6f, 0.51f, 0}, 5.0f);
    Rigidbody* farAway = MakeBody("FarAway", {-20, 0.51f, 0}, 5.0f);
    StepPhysics(200);
    for (Rigidbody* rb : {onShelf, beside, farAway}) ASSERT_TRUE(rb->IsSleeping()) << rb->name();

    shelf->transform().setPosition({10.2f, 2, 0});  // still under the crate, still clear of the other two
    // A single step, so that a woken crate has no time to fall asleep again before the check.
    StepPhysics(1);
    EXPECT_FALSE(onShelf->IsSleeping());
    EXPECT_TRUE(beside->IsSleeping());
    EXPECT_TRUE(farAway->IsSleeping());
}

TEST_F(PhysicsBodies, PointVelocityOfASpinningBody) {
    Rigidbody* rb = MakeBody("Wheel", {0, 10, 0});
    rb->useGravity = false;
    rb->angularDrag = 0;
    rb->setAngularVelocity({0, 2, 0});
    // The offset is taken from the centre of mass, so the result is the spin alone: (0, 2, 0) x
    // (1, 0, 0) = (0, 0, -2).
    const Vector3 v = rb->GetPointVelocity(rb->worldCenterOfMass() + Vector3{1, 0, 0});
    // Y up, left-handed: spinning about +Y carries +X towards -Z.
    EXPECT_NEAR(v.z, -2.0f, 1e-4f);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {

class WorldOnlyBodies : public test::PhysicsFixture {};

TEST_F(WorldOnlyBodies, RestOnTheStaticWorldWhileBodiesWalkersAndRaysPassThrough) {
    // A plank on the ground, a crate dropped on it, a walker standing in it, a ray along it.
    Rigidbody* plank = MakeBody("plank", {0, 0.2f, 0}, 5, {4, 0.4f, 1});
    plank->setWorldOnly(true);
    Rigidbody* crate = MakeBody("crate", {1.5f, 2.0f, 0}, 5, {1, 1, 1});
    GameObject* walker = Make("walker");
    walker->transform().setPosition({0.3f, 0, 0});
    auto* cc = walker->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    StepPhysics(100);
    EXPECT_NEAR(plank->transform().position().y, 0.2f, 0.02f);  // on the ground
    // A solid plank, with its top at 0.4, would hold the crate at 0.9 instead.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);  // through the plank, onto the ground
    cc->Move({-3, 0, 0});                                       // walks through it
    EXPECT_LT(walker->transform().position().x, -2.0f);
    RaycastHit hit;
    // The ray ends at y = 0.2, below the plank's top but short of the ground, so only the plank
    // could be hit.
    EXPECT_FALSE(Physics::Raycast(Vector3{-1.5f, 3, 0}, Vector3::down(), hit, 2.8f));  // down onto it

    // Switched back, it is solid again.
    plank->setWorldOnly(false);
    // Moved clear of the crate before the next step, since the two overlap and the plank is now
    // solid.
    plank->transform().setPosition({0, 0.2f, 3});
    StepPhysics(10);
    EXPECT_TRUE(Physics::Raycast(Vector3{-1.5f, 3, 3}, Vector3::down(), hit, 2.8f));
    EXPECT_EQ(hit.rigidbody, plank);
}

}  // namespace
}  // namespace fc
