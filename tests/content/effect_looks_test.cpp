// The looks of the game's effects: each sets its simulation and how it is drawn.
#include "content/effect_looks.h"

#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace firecity::content {
namespace {

using EffectLooks = fc::test::WorldFixture;

TEST_F(EffectLooks, LooksGiveTheirSimulationAndTheirDrawing) {
    // This one is made in the world because the steps below must run it; the fire and the jet are
    // only read for their settings.
    auto* boom = Make("boom")->AddComponent<fc::ParticleSystem>();
    ApplyLook(*boom, EffectLook::Explosion);
    EXPECT_EQ(boom->look, "Explosion");
    EXPECT_FALSE(boom->loop);
    EXPECT_EQ(boom->blend, fc::ParticleBlend::Additive) << "a burst glows";
    EXPECT_GT(boom->glow.r, 0.0f) << "and lights what is around it";
    Step();
    // The whole burst is out after one step, and none of it has expired yet.
    EXPECT_EQ(boom->particleCount(), boom->burstCount);
    StepSeconds(2.0f);
    // Without a loop, the burst has to be over within these two seconds.
    EXPECT_TRUE(boom->isStopped());

    fc::ParticleSystem fire;
    ApplyLook(fire, EffectLook::Fire);
    EXPECT_TRUE(fire.loop);
    EXPECT_GT(fire.emissionRate, 0.0f);
    EXPECT_LT(fire.gravityModifier, 0.0f) << "flames rise";
    EXPECT_EQ(fire.blend, fc::ParticleBlend::Alpha) << "many flames stay orange";

    fc::ParticleSystem jet;
    ApplyLook(jet, EffectLook::WaterJet);
    EXPECT_LT(jet.tint.r, jet.tint.b) << "drawn blue, not as steam";
    EXPECT_EQ(jet.glow.r, 0.0f);
}

TEST_F(EffectLooks, EveryLookIsFoundByItsName) {
    // The list is written by hand, so a new look is covered only once it is added here.
    for (EffectLook look : {EffectLook::Fire, EffectLook::Smoke, EffectLook::WaterJet, EffectLook::Explosion,
                            EffectLook::Splash, EffectLook::Blood, EffectLook::Sparks, EffectLook::Dust}) {
        const auto named = LookNamed(LookName(look));
        // An empty result ends the test here, before it would be dereferenced.
        ASSERT_TRUE(named.has_value()) << LookName(look);
        EXPECT_EQ(*named, look);
    }
    EXPECT_FALSE(LookNamed("Rainbow").has_value());
}

}  // namespace
}  // namespace firecity::content
