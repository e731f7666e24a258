/*
 * Turns a look into the complete settings of a particle system. ApplyLook fetches a row of
 * simulation values from ValuesFor, copies it field by field, then derives blend, tint and glow
 * from the look itself. LookName and LookNamed translate between a look and its text, and the same
 * text is stored in the particle system.
 */
#include "content/effect_looks.h"

#include <array>

namespace firecity::content {
namespace {

// The rows in ValuesFor fill this struct by position, so the order of the fields is part of the
// data. A field inserted in the middle shifts the values after it in every row. In the Fire row,
// for example, the 40 is the rate and the 0 after it is the burst.
struct LookValues {
    bool loop;
    float duration, lifetime, speed, size;
    fc::Color start, end;
    float endSize, rate;
    int burst;
    float gravity, drag, spread, radius;
    int max;
    fc::ParticleSystemSimulationSpace space;
    fc::Vector3 direction;
};

// Looping looks emit by rate and have a burst of 0; one-shot looks have a rate of 0 and emit a
// burst. The maximum must leave room for the particles alive at once, roughly rate times lifetime:
// Fire needs 40 * 0.9 = 36 of its 80, WaterJet 60 * 1.2 = 72 of its 120.
LookValues ValuesFor(EffectLook p) {
    using S = fc::ParticleSystemSimulationSpace;
    const fc::Vector3 up = fc::Vector3::up();
    switch (p) {
        case EffectLook::Fire:
            // The negative gravity makes the flames rise, and local space keeps them with their
            // object when it moves.
            return {
                true, 1,    0.9f, 1.6f,     0.7f, {1, 0.55f, 0.1f, 0.9f}, {0.6f, 0.1f, 0, 0}, 0.3f, 40, 0, -0.15f, 0,
                15,   0.3f, 80,   S::Local, up};
        case EffectLook::Smoke:
            return {true, 5,    3,  1.2f,     1, {0.3f, 0.3f, 0.3f, 0.6f}, {0.5f, 0.5f, 0.5f, 0}, 3, 8, 0, -0.05f, 0,
                    20,   0.3f, 60, S::Local, up};
        case EffectLook::WaterJet:
            // The jet leaves along the object's forward direction, so turning the object aims it.
            // In world space, water already in the air keeps its course when the nozzle turns.
            return {true, 5, 1.2f, 18,  0.25f,    {0.75f, 0.85f, 1, 0.8f}, {0.9f, 0.95f, 1, 0.2f}, 2.5f, 60, 0, 1,
                    0,    3, 0,    120, S::World, fc::Vector3::forward()};
        case EffectLook::Explosion:
            return {false, 0.5f, 0.8f, 7,        1.2f, {1, 0.75f, 0.2f, 1}, {0.3f, 0.05f, 0, 0}, 2.5f, 0, 60, 0.2f, 2,
                    180,   0.2f, 120,  S::World, up};
        case EffectLook::Splash:
            return {false, 0.3f, 0.7f, 4,        0.2f, {0.8f, 0.9f, 1, 0.9f}, {0.8f, 0.9f, 1, 0}, 1, 0, 25, 1, 0,
                    35,    0.1f, 40,   S::World, up};
        case EffectLook::Blood:
            return {false, 0.3f,  0.6f, 3,        0.15f, {0.6f, 0, 0, 1}, {0.35f, 0, 0, 0}, 1, 0, 30, 1, 0,
                    45,    0.05f, 40,   S::World, up};
        case EffectLook::Sparks:
            return {false, 0.2f, 0.35f, 6,        0.06f, {1, 0.9f, 0.4f, 1}, {1, 0.4f, 0, 0}, 0.5f, 0, 20, 1, 0,
                    60,    0,    30,    S::World, up};
        case EffectLook::Dust:
            return {true,
                    5,
                    1.5f,
                    0.8f,
                    0.5f,
                    {0.55f, 0.48f, 0.38f, 0.5f},
                    {0.6f, 0.55f, 0.45f, 0},
                    2.5f,
                    12,
                    0,
                    -0.02f,
                    0,
                    40,
                    0.2f,
                    40,
                    S::World,
                    up};
    }
    // Reached only with a value outside the enumerators. Rate and burst are then 0, so nothing is
    // emitted.
    return {};
}

// LookNamed searches this list, so a new look must be entered here too or its name will not be
// found. If the size is raised without a new entry, the spare slot becomes Fire, the enumerator
// with value 0.
constexpr std::array<EffectLook, 8> kAll = {EffectLook::Fire,      EffectLook::Smoke,  EffectLook::WaterJet,
                                            EffectLook::Explosion, EffectLook::Splash, EffectLook::Blood,
                                            EffectLook::Sparks,    EffectLook::Dust};

}  // namespace

const char* LookName(EffectLook look) {
    switch (look) {
        case EffectLook::Fire:
            return "Fire";
        case EffectLook::Smoke:
            return "Smoke";
        case EffectLook::WaterJet:
            return "WaterJet";
        case EffectLook::Explosion:
            return "Explosion";
        case EffectLook::Splash:
            return "Splash";
        case EffectLook::Blood:
            return "Blood";
        case EffectLook::Sparks:
            return "Sparks";
        case EffectLook::Dust:
            return "Dust";
    }
    return "";
}

// The whole text must match, including case: "Fire" is found, while "fire" gives nullopt.
std::optional<EffectLook> LookNamed(std::string_view name) {
    for (EffectLook look : kAll)
        if (name == LookName(look)) return look;
    return std::nullopt;
}

// Writes the same set of fields for every look, including those that are off for it, so a second
// call on the same system leaves nothing behind from the first look.
void ApplyLook(fc::ParticleSystem& ps, EffectLook look) {
    ps.look = LookName(look);
    const LookValues v = ValuesFor(look);
    ps.loop = v.loop;
    ps.duration = v.duration;
    ps.startLifetime = v.lifetime;
    ps.startSpeed = v.speed;
    ps.startSize = v.size;
    ps.startColor = v.start;
    ps.endColor = v.end;
    ps.endSizeScale = v.endSize;
    ps.emissionRate = v.rate;
    ps.burstCount = v.burst;
    ps.gravityModifier = v.gravity;
    ps.drag = v.drag;
    ps.spreadAngle = v.spread;
    ps.shapeRadius = v.radius;
    ps.maxParticles = v.max;
    ps.simulationSpace = v.space;
    ps.direction = v.direction;
    // How the window draws it. Bursts glow; fire stays blended so that many
    // flames over each other stay orange instead of turning white.
    const bool burst = look == EffectLook::Explosion || look == EffectLook::Sparks;
    ps.blend = burst ? fc::ParticleBlend::Additive : fc::ParticleBlend::Alpha;
    // Water drawn whitish over a bright sky reads as steam; a deeper blue reads as a jet.
    const bool water = look == EffectLook::WaterJet || look == EffectLook::Splash;
    // The tint is separate from the start and end colours, which stay pale for water. Other looks
    // get white.
    ps.tint = water ? fc::Color{0.35f, 0.62f, 1.0f, 1.0f} : fc::Color::white();
    // Burning fires and explosions light what is around them.
    const bool burns = look == EffectLook::Fire || look == EffectLook::Explosion;
    // Looks that do not burn get an explicit zero glow, which also clears one set by an earlier
    // look.
    ps.glow = burns ? fc::Color{1.6f, 0.8f, 0.25f, 1} : fc::Color{0, 0, 0, 0};
}

}  // namespace firecity::content
