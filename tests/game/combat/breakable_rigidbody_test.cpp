/*
 * Drops a crate one metre wide onto a fixed slab and checks that the impact speed it records
 * matches free fall, with the crate and its rigidbody still there afterwards.
 */
#include "game/combat/breakable_rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {
namespace {

using BreakableRigidbodyTest = fc::test::WorldFixture;

TEST_F(BreakableRigidbodyTest, MeasuresTheImpactSpeedAndLeavesTheBodyWhole) {
    fc::GameObject* ground = Make("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<fc::BoxCollider>()->setSize({50, 1, 50});

    // Dropped from 5 m its bottom meets the ground at about sqrt(2 g h).
    fc::GameObject* crate = Make("Crate");
    // The crate's centre is at 5.5 and its half height is 0.5, so it falls 5 m to the slab's top
    // at y = 0.
    crate->transform().setPosition({0, 5.5f, 0});
    crate->AddComponent<fc::BoxCollider>()->setSize({1, 1, 1});
    crate->AddComponent<fc::Rigidbody>();
    auto* breakable = crate->AddComponent<BreakableRigidbody>();
    breakable->force = 3.0f;
    Step();
    EXPECT_EQ(breakable->impactSpeed(), 0.0f);

    // The fall takes about 1.01 s, so two seconds include the landing.
    StepSeconds(2.0f, 0.02f);
    EXPECT_NEAR(breakable->impactSpeed(), std::sqrt(2.0f * 9.81f * 5.0f), 1.5f);
    EXPECT_FALSE(crate->destroyRequested());
    EXPECT_NE(crate->GetComponent<fc::Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace firecity::test
