#pragma once
// Particle effects as a small deterministic simulation the backend draws as
// camera-facing quads. Each system draws its numbers from its own generator,
// seeded from its instance id, so effects never shift the game's random
// sequence. The look of an effect (its fields below) is data the game gives.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

enum class ParticleBlend { Alpha, Additive };
enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;
    Color color = Color::white();
};

class ParticleSystem : public Component {
public:
    // Hard ceiling on any system, whatever maxParticles says.
    static constexpr int kParticleCeiling = 4096;

    // The name of the look the game gave it, for tools and tests; the engine does not read it.
    std::string look;
    bool loop = true;
    float duration = 5.0f;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();  // colour at the end of a particle's life
    float endSizeScale = 1.0f;        // size at the end of life, as a fraction of the start size
    float emissionRate = 10.0f;       // particles per second while emitting
    int burstCount = 0;               // particles emitted at once when play starts
    float gravityModifier = 0.0f;     // 1 falls with the world's gravity, negative rises
    float drag = 0.0f;                // fraction of velocity lost per second
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    // Emission shape: a cone around a local direction, from a disc of this radius.
    Vector3 direction = Vector3::up();
    float spreadAngle = 25.0f;  // half-angle of the cone, degrees
    float shapeRadius = 0.0f;

    // How it is drawn: alpha-blended or added (bursts that glow), the colour
    // every particle is multiplied by, and the light it casts around it when
    // full (scaled down while it has few particles; black casts none).
    ParticleBlend blend = ParticleBlend::Alpha;
    Color tint = Color::white();
    Color glow{0, 0, 0, 0};
    float glowRange = 9.0f;

    // Play and Stop reach the particle systems on child objects too, as in the familiar engine.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits count particles at once, whether or not the system is playing.
    void Emit(int count);
    // Advances by dt seconds (Update calls this with the scaled frame time).
    void Simulate(float dt);

    // Playing until stopped and every particle has died; paused is not playing.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isPaused() const { return state_ == State::Paused; }
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Playback time in the current cycle, seconds.
    float time() const { return time_; }
    // A particle's position in the world, whichever space it is simulated in.
    Vector3 WorldPosition(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    float NextFloat();  // [0, 1)
    Particle Spawn();
    std::vector<ParticleSystem*> Family(bool withChildren);

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool burstPending_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    uint32_t rng_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace fc
