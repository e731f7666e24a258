/*
 * Drives a gun turret through firing at the player, cooling down, being knocked loose and sweeping
 * on its base. Build assembles the base, gun, muzzle and player, and a Step after it lets the
 * components run a frame before the first entry. A shot is set off by handing a collider straight
 * to OnTriggerEnter, and its result is counted through the tag on the shells. Gun, countdown and
 * base body are shared by the checks inside a test, so the number of frames stepped between two
 * entries decides what is expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/combat/fireturrel.h"
#include "game/combat/rotate_turrel.h"
#include "game/flow/object_names.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {
namespace {

// A turret as the town has it: a kinematic base that sweeps, the gun on it,
// and the muzzle on the gun turned round, so that "back along its forward"
// points at the target.
class TurretTest : public fc::test::WorldFixture {
protected:
    void Build(bool gunHasBody = false) {
        base = Make("turret_base");
        base->transform().setPosition({0, 0, 0});
        base->AddComponent<fc::BoxCollider>()->setSize({2, 1, 2});
        baseBody = base->AddComponent<fc::Rigidbody>();
        baseBody->setIsKinematic(true);
        sweep = base->AddComponent<rotateTurrel>();
        sweep->isActive = true;

        fc::GameObject* gunObject = Make("turret_gun");
        gunObject->transform().SetParent(&base->transform(), false);
        gunObject->transform().setLocalPosition({0, 1.5f, 0});
        if (gunHasBody) gunObject->AddComponent<fc::Rigidbody>()->setIsKinematic(true);
        muzzle = Make("firepoint");
        muzzle->transform().SetParent(&gunObject->transform(), false);
        muzzle->transform().setLocalRotation(fc::Quaternion::Euler(0, 180, 0));
        gun = gunObject->AddComponent<fireturrel>();
        gun->firepoint = &muzzle->transform();
        gun->isActive = true;
        gun->weaponGranade_force = 500.0f;
        gun->weaponGranade_forceH = 100.0f;
        gun->bulletPrefab = fc::Prefab("shell", [](fc::GameObject& root) {
            root.setTag("shell");
            root.AddComponent<fc::SphereCollider>()->setRadius(0.2f);
            // With gravity off, the upward speed checked after a shot can come only from the
            // launch itself.
            root.AddComponent<fc::Rigidbody>()->useGravity = false;
        });

        fc::GameObject* body = Make("FPSController");
        body->setTag(Tags::Player);
        // The player stands at the gun's own height of 1.5, so the line between them runs flat
        // along x and a point ten metres out lies at x = 10, y = 1.5.
        body->transform().setPosition({20, 1.5f, 0});
        player = body->AddComponent<fc::SphereCollider>();
    }
    size_t Shells() const { return fc::GameObject::FindGameObjectsWithTag("shell").size(); }

    fc::GameObject* base = nullptr;
    fc::Rigidbody* baseBody = nullptr;
    rotateTurrel* sweep = nullptr;
    fc::GameObject* muzzle = nullptr;
    fireturrel* gun = nullptr;
    fc::Collider* player = nullptr;
};

TEST_F(TurretTest, FiresAtThePlayerOnEntryFromTenMetresOutAndThenCoolsDown) {
    Build();
    // A still base keeps the sweep from turning the gun while its aim is being measured.
    sweep->isActive = false;
    Step();
    EXPECT_TRUE(gun->canFire);

    gun->OnTriggerEnter(*player);
    ASSERT_EQ(Shells(), 1u);
    EXPECT_EQ(log().Count(fireturrel::kFireLog), 1);
    EXPECT_FALSE(gun->canFire);
    EXPECT_EQ(gun->i, fireturrel::kCoolDownFrames);
    // The gun turned to the player; the shell starts ten metres toward it and flies at it, lifted a little.
    const fc::Vector3 toPlayer = (player->transform().position() - gun->transform().position()).normalized();
    // A dot product above 0.999 between unit vectors means the two directions differ by less than
    // about 2.6 degrees.
    EXPECT_GT(fc::Vector3::Dot(gun->transform().forward(), toPlayer), 0.999f);
    fc::GameObject* shell = fc::GameObject::FindGameObjectsWithTag("shell")[0];
    const fc::Vector3 expected = gun->transform().position() + toPlayer * 10.0f;
    EXPECT_LT(fc::Vector3::Distance(shell->transform().position(), expected), 1e-3f);
    Step(1, 0.02f);
    const fc::Vector3 v = shell->GetComponent<fc::Rigidbody>()->velocity();
    EXPECT_GT(fc::Vector3::Dot(v, toPlayer), 1.0f);
    EXPECT_GT(v.y, 0.0f);
    EXPECT_LT(fc::Vector3::Angle(v, toPlayer), 10.0f);

    // Not again on a new entry before forty frames, but after them.
    Step(20);
    // One frame plus these twenty makes 21 since the shot, still inside the forty of the
    // cool-down. The next twenty bring it to 41, and the gun may fire again.
    gun->OnTriggerEnter(*player);
    EXPECT_EQ(Shells(), 1u);
    Step(20);
    EXPECT_TRUE(gun->canFire);
    gun->OnTriggerEnter(*player);
    EXPECT_EQ(Shells(), 2u);

    // A bot walking in is not a target.
    Step(40);
    fc::GameObject* cop = Make("cop");
    cop->setTag(Tags::bot);
    gun->OnTriggerEnter(*cop->AddComponent<fc::SphereCollider>());
    EXPECT_EQ(Shells(), 2u);
}

TEST_F(TurretTest, AShellGetsASpinOnlyWhenTheTurretGivesOne) {
    Build();
    sweep->isActive = false;
    Step();
    gun->OnTriggerEnter(*player);
    Step(1, 0.02f);
    const auto shells = fc::GameObject::FindGameObjectsWithTag("shell");
    EXPECT_LT(shells[0]->GetComponent<fc::Rigidbody>()->angularVelocity().magnitude(), 1e-4f);

    gun->weaponGranade_rotation = 50.0f;
    // 45 frames outlast the cool-down of forty, so the next entry really fires and the new
    // rotation value reaches a shell.
    Step(45);
    gun->OnTriggerEnter(*player);
    Step(1, 0.02f);
    const auto now = fc::GameObject::FindGameObjectsWithTag("shell");
    ASSERT_EQ(now.size(), 2u);
    // Index 1 is taken as the newer shell, which relies on the tag search listing objects in the
    // order they were made.
    EXPECT_GT(now[1]->GetComponent<fc::Rigidbody>()->angularVelocity().magnitude(), 1e-3f);
}

TEST_F(TurretTest, InactiveItsCoolDownNeverEnds) {
    Build();
    gun->isActive = false;
    Step();
    gun->OnTriggerEnter(*player);
    // 300 frames are more than seven cool-downs of forty, yet i must still hold its full value:
    // the countdown runs only while isActive is set. The entry before it did fire, which is why
    // one shell is expected at the end rather than none.
    Step(300);
    EXPECT_FALSE(gun->canFire);
    EXPECT_EQ(gun->i, fireturrel::kCoolDownFrames);
    gun->OnTriggerEnter(*player);
    EXPECT_EQ(Shells(), 1u);
}

TEST_F(TurretTest, KnockedLooseItStopsForGoodAndDropsItsOwnBody) {
    // Both builds must end with no Rigidbody on the gun, whether it had one to drop or not.
    for (const bool gunHasBody : {false, true}) {
        SCOPED_TRACE(gunHasBody ? "gun with its own body" : "gun without a body");
        Build(gunHasBody);
        Step();
        gun->OnTriggerEnter(*player);
        const fc::Quaternion swept = base->transform().localRotation();
        Step(5);
        EXPECT_NE(base->transform().localRotation(), swept) << "sweeps while it stands";

        // Switching the base body from kinematic to dynamic is what counts as being knocked loose;
        // the gun notices it during the following frame.
        baseBody->setIsKinematic(false);
        Step();
        EXPECT_TRUE(gun->knockedLoose());
        EXPECT_EQ(gun->GetComponent<fc::Rigidbody>(), nullptr);
        const fc::Quaternion stopped = base->transform().localRotation();
        // Sixty frames would be enough for a normal cool-down, so canFire staying false shows that
        // the countdown has stopped.
        Step(60);
        EXPECT_FALSE(gun->canFire);
        // Standing again does not bring it back.
        baseBody->setIsKinematic(true);
        base->transform().setLocalRotation(stopped);
        Step(60);
        EXPECT_FALSE(gun->canFire);
        gun->OnTriggerEnter(*player);
        EXPECT_EQ(Shells(), 1u);
        // Shells and base must be gone before the second pass builds its own turret, or the count
        // of one shell would include the first pass.
        for (fc::GameObject* s : fc::GameObject::FindGameObjectsWithTag("shell")) fc::Destroy(*s);
        fc::Destroy(*base);
        Step();
    }
}

TEST_F(TurretTest, TheBaseSweepsAPointTwoDegreeStepAndReversesAtAbout35Degrees) {
    Build();
    Step();
    EXPECT_EQ(sweep->rotator, fc::Vector3(0, 1, 0));
    EXPECT_EQ(sweep->speed, 0.2f);
    EXPECT_EQ(sweep->rigidbodyL.get(), baseBody);
    float lowest = 0, highest = 0;
    int reversals = 0;
    float last = base->transform().localEulerAngles().y, lastStep = 0;
    // 1500 frames of 0.2 degrees make 300 degrees of travel. The first turn comes after about 175
    // frames and later ones 350 apart, so roughly four fit in and the demand for three leaves
    // room.
    for (int n = 0; n < 1500; ++n) {
        Step();
        float yaw = base->transform().localEulerAngles().y;
        // Euler angles read from 0 to 360, so a yaw just left of centre shows as 359.8; folding it
        // to -0.2 keeps the step and the extremes continuous across zero.
        if (yaw > 180.0f) yaw -= 360.0f;
        const float step = yaw - last;
        EXPECT_NEAR(std::fabs(step), 0.2f, 0.01f) << "frame " << n;
        if (n > 0 && step * lastStep < 0) ++reversals;
        lowest = std::min(lowest, yaw);
        highest = std::max(highest, yaw);
        last = yaw;
        lastStep = step;
    }
    // The y part of a yaw quaternion is the sine of half the angle, so a limit of 0.3 on it means
    // twice asin(0.3), about 34.9 degrees. The tolerance of 0.3 leaves room for one step of
    // overshoot.
    const float reverseAt = 2.0f * std::asin(0.3f) * fc::Mathf::Rad2Deg;  // 34.9
    EXPECT_NEAR(highest, reverseAt, 0.3f);
    EXPECT_NEAR(lowest, -reverseAt, 0.3f);
    EXPECT_GE(reversals, 3);
    // Stands still when inactive, and when its body is loose.
    for (const bool loose : {false, true}) {
        // The first pass has an inactive sweep on a kinematic body, the second an active sweep on
        // a loose one, so each condition is tested alone.
        sweep->isActive = loose;
        baseBody->setIsKinematic(!loose);
        baseBody->useGravity = false;
        const fc::Quaternion was = base->transform().localRotation();
        Step(10);
        EXPECT_LT(fc::Quaternion::Angle(was, base->transform().localRotation()), 1e-3f);
    }
}

}  // namespace
}  // namespace firecity::test
