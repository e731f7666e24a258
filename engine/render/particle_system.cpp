/*
 * Runs a particle effect on the CPU, from emission through motion to expiry. Play, Stop, Pause and
 * Clear can act on a whole family of systems, while each system steps itself once per Update
 * through Simulate. A step ages and removes particles, moves the survivors, then emits new ones,
 * so a newborn is first moved in the next step. The state and the emitting flag are separate: a
 * system that has stopped emitting stays in Playing until its last particle dies.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace fc {
namespace {
constexpr float kGravity = 9.81f;

// Two unit vectors perpendicular to d and to each other.
void Basis(Vector3 d, Vector3& a, Vector3& b) {
    // The helper must not be nearly parallel to d, or the cross product shrinks towards zero and
    // has no usable direction.
    const Vector3 helper = std::fabs(d.y) < 0.9f ? Vector3::up() : Vector3::right();
    a = Vector3::Cross(helper, d).normalized();
    // d must be a unit vector: d and a are then unit and perpendicular, and b needs no
    // normalizing.
    b = Vector3::Cross(d, a);
}
}  // namespace

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    std::vector<ParticleSystem*> all = GetComponentsInChildren<ParticleSystem>(true);
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) ps->StopSelf(behavior);
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren))
        if (ps->state_ == State::Playing) ps->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

void ParticleSystem::PlaySelf() {
    // Resuming keeps the clock, the emission debt and any waiting burst; only a fresh start resets
    // them.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    // A system that is just playing out its last particles passes this test and starts anew,
    // keeping those particles.
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    // The burst leaves with the first step, so settings made right after Play still apply.
    burstPending_ = true;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    burstPending_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    // Living particles play out; the system counts as playing until they are gone.
    state_ = particles_.empty() ? State::Stopped : State::Playing;
}

float ParticleSystem::NextFloat() {
    if (rng_ == 0) {
        // Seeded on first use from the instance id, so systems with different ids get different
        // sequences. The state must not be 0, since the shifts and xors below would keep it there.
        rng_ = static_cast<uint32_t>(GetInstanceID()) * 2654435761u ^ 0x9E3779B9u;
        if (rng_ == 0) rng_ = 1;
    }
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits over 2^24 fit a float exactly, giving a value from 0 up to but not including
    // 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

Particle ParticleSystem::Spawn() {
    Vector3 d = direction.normalized();
    if (d == Vector3::zero()) d = Vector3::up();
    Vector3 a, b;
    Basis(d, a, b);
    const float cosMax = std::cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cone instead of
    // crowding its axis. At 60 degrees z lies between 0.5 and 1.
    const float z = 1.0f - NextFloat() * (1.0f - cosMax);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float phi = 2.0f * Mathf::PI * NextFloat();
    const Vector3 dir = a * (r * std::cos(phi)) + b * (r * std::sin(phi)) + d * z;
    // The square root evens out the disc: a draw of 0.25 lands at half the radius, which encloses
    // a quarter of the area.
    const float rho = shapeRadius * std::sqrt(NextFloat());
    const float psi = 2.0f * Mathf::PI * NextFloat();
    const Vector3 offset = a * (rho * std::cos(psi)) + b * (rho * std::sin(psi));
    const float speed = startSpeed * (0.8f + 0.4f * NextFloat());

    Particle p;
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    // Keeps the division of age by lifetime in Simulate away from zero.
    p.lifetime = std::max(startLifetime, 0.001f);
    p.startSize = startSize * (0.8f + 0.4f * NextFloat());
    p.size = p.startSize;
    p.color = startColor;
    return p;
}

void ParticleSystem::Emit(int count) {
    const int cap = Mathf::Clamp(maxParticles, 0, kParticleCeiling);
    // With a cap of 100 and 95 alive, a count of 10 emits 5. If the cap was lowered below the live
    // count, n is negative and nothing happens.
    const int n = std::min(count, cap - particleCount());
    for (int i = 0; i < n; ++i) particles_.push_back(Spawn());
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt <= 0.0f) return;

    Vector3 g{0, -kGravity * gravityModifier, 0};
    // Local particles store velocity in the system's own axes, so world-down gravity is turned
    // into them first.
    if (simulationSpace == ParticleSystemSimulationSpace::Local) g = transform().InverseTransformDirection(g);
    // Clamped so that strong drag stops a particle and never reverses it: drag 2 over 0.6 s gives
    // 0, not -0.2.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        // Below 1, because expired particles were erased above.
        const float t = p.age / p.lifetime;
        p.size = p.startSize * Mathf::LerpUnclamped(1.0f, endSizeScale, t);
        p.color = Color::Lerp(startColor, endColor, t);
    }

    if (state_ == State::Playing && emitting_) {
        if (burstPending_) {
            burstPending_ = false;
            Emit(burstCount);
        }
        float emitDt = dt;
        time_ += dt;
        if (time_ >= duration) {
            if (loop && duration > 0.0f) {
                // Keeps the overshoot, so a 5 s loop reaching 5.2 goes on from 0.2.
                time_ = std::fmod(time_, duration);
            } else {
                // Only the part of the step inside the duration emits: from 0.9 with dt 0.25 and
                // duration 1, that is 0.1.
                emitDt = std::max(0.0f, dt - (time_ - duration));
                time_ = duration;
                emitting_ = false;
            }
        }
        // Fractions carry over between steps: rate 10 over 0.25 s is 2.5, so 2 leave now and 0.5
        // waits.
        emitDebt_ += std::max(0.0f, emissionRate) * emitDt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSystemSimulationSpace::World ? p.position
                                                                   : transform().TransformPoint(p.position);
}

void ParticleSystem::OnEnable() {
    // Children receive their own OnEnable.
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

}  // namespace fc
