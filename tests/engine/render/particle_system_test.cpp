/*
 * Runs particle systems through the test world's frames and checks them between steps: how many
 * particles live, whether the system plays, emits, is paused or stopped, and where its particles
 * lie. The expected counts come from emission rate, lifetime and elapsed time, with a small
 * tolerance for where a step falls. Steady emission and bursts need a step to run, while Emit adds
 * particles at once, so the tests set an emitter up first and step it after.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

class ParticleTest : public test::WorldFixture {
protected:
    // A steady emitter whose particles outlive the test unless told otherwise.
    ParticleSystem* MakeEmitter(float rate, float lifetime = 100.0f) {
        auto* ps = MakeWith<ParticleSystem>("fx");
        ps->emissionRate = rate;
        ps->startLifetime = lifetime;
        // High enough not to cut any count by accident: the one test that emits faster than this
        // allows sets its own cap.
        ps->maxParticles = 1000;
        return ps;
    }
};

TEST_F(ParticleTest, PlaysOnAwakeAndEmitsAtTheRate) {
    ParticleSystem* ps = MakeEmitter(20.0f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    StepSeconds(2.0f);
    // 20 a second for 2 s makes 40, and with a lifetime of 100 s none has died yet.
    EXPECT_NEAR(ps->particleCount(), 40, 1);
    StepSeconds(1.0f);
    EXPECT_NEAR(ps->particleCount(), 60, 1);
}

TEST_F(ParticleTest, StopEndsEmissionAndTheRestDrain) {
    ParticleSystem* ps = MakeEmitter(30.0f, 0.5f);
    StepSeconds(1.0f);
    const int alive = ps->particleCount();
    EXPECT_NEAR(alive, 15, 2) << "about rate x lifetime alive in the steady state";
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    Step();
    EXPECT_LE(ps->particleCount(), alive);
    // Longer than the 0.5 s lifetime, so even a particle emitted just before Stop has died; only
    // then does the system count as stopped.
    StepSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
    // Play again starts over.
    ps->Play();
    StepSeconds(0.2f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, OneCycleWithoutLoopEmitsForItsDurationThenStops) {
    ParticleSystem* ps = MakeEmitter(10.0f, 0.5f);
    ps->loop = false;
    ps->duration = 1.0f;
    int most = 0;
    for (int i = 0; i < 65; ++i) {  // a little past the 1 s cycle
        Step();
        most = std::max(most, ps->particleCount());
    }
    EXPECT_FALSE(ps->isEmitting());
    // The last particle leaves by 1 s and dies by 1.5 s; the 65 steps and this wait together pass
    // that.
    StepSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    // The peak is rate times lifetime, 10 x 0.5 = 5, not the 10 emitted over the whole cycle.
    EXPECT_NEAR(most, 5, 1);
}

TEST_F(ParticleTest, MaxParticlesCapsTheCount) {
    ParticleSystem* ps = MakeEmitter(1000.0f);
    ps->maxParticles = 25;
    StepSeconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 25);
    // A direct Emit obeys the cap too: nothing has died to free a place, so none of the ten is
    // added.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(ParticleTest, PauseFreezesAndHidingClears) {
    ParticleSystem* ps = MakeEmitter(20.0f);
    StepSeconds(0.5f);
    const int n = ps->particleCount();
    const Vector3 p0 = ps->particles().front().position;
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    StepSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_EQ(ps->particles().front().position, p0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // Unlike Pause, which keeps the particles where they are, deactivating the object drops them
    // and stops the system without a step.
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    // Shown again, a play-on-awake effect starts by itself (fire sites light this way).
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, ABurstLeavesOnTheFirstStepAndAOneShotStops) {
    auto* boom = MakeWith<ParticleSystem>("boom");
    boom->loop = false;
    boom->duration = 0.5f;
    boom->startLifetime = 0.8f;
    // With no steady emission, the count after one step can come from the burst alone.
    boom->emissionRate = 0.0f;
    boom->burstCount = 60;
    boom->Play();
    EXPECT_EQ(boom->particleCount(), 0);
    Step();
    EXPECT_EQ(boom->particleCount(), boom->burstCount);
    // Past the 0.5 s cycle plus the 0.8 s lifetime, 1.3 s in all.
    StepSeconds(2.0f);
    EXPECT_TRUE(boom->isStopped());
}

TEST_F(ParticleTest, PlayAndStopReachChildren) {
    ParticleSystem* parent = MakeEmitter(10.0f);
    auto* child = MakeWith<ParticleSystem>("child");
    child->transform().SetParent(&parent->transform());
    // No step has run, so there are no particles to drain and the child is stopped at once.
    parent->Stop();
    EXPECT_TRUE(child->isStopped());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleTest, ParticlesMoveInTheirSpaceAndFallWithGravity) {
    ParticleSystem* ps = MakeEmitter(0.0f);
    ps->transform().setPosition({10, 0, 0});
    ps->spreadAngle = 0.0f;
    ps->startSpeed = 1.0f;
    ps->gravityModifier = 1.0f;
    ps->Emit(1);
    // Half a second: gravity above 2 m/s² is enough to turn the upward speed of 1 m/s.
    Step(30);
    const Particle& p = ps->particles().front();
    EXPECT_LT(p.velocity.y, 0.0f) << "gravity has overcome the upward start";
    EXPECT_NEAR(ps->WorldPosition(p).x, 10.0f, 1e-4f) << "local particles ride with the object";

    ParticleSystem* world = MakeEmitter(0.0f);
    world->simulationSpace = ParticleSystemSimulationSpace::World;
    world->transform().setPosition({0, 5, 0});
    world->Emit(1);
    // Moved after the emission, so a particle still tied to the object would read x = 100.
    world->transform().setPosition({100, 5, 0});
    EXPECT_NEAR(world->WorldPosition(world->particles().front()).x, 0.0f, 1e-4f) << "world particles stay behind";
}

TEST_F(ParticleTest, EffectsLeaveTheGameRandomSequenceAlone) {
    Random::InitState(42);
    const Random::State before = Random::state();
    ParticleSystem* ps = MakeEmitter(200.0f);
    ps->spreadAngle = 90.0f;
    StepSeconds(0.5f);
    ASSERT_GT(ps->particleCount(), 50);
    const Random::State after = Random::state();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(before.s[i], after.s[i]);
    // And the spread really varies from particle to particle.
    EXPECT_NE(ps->particles()[0].velocity, ps->particles()[1].velocity);
}

}  // namespace
}  // namespace fc
