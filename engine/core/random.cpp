/*
 * Draws numbers from a four-word xorshift state through helpers that take the state as a
 * parameter, so the global generator and each stream share one set of mappings. Random's draws all
 * advance g_state, so adding or reordering one shifts what later callers get. A RandomStream
 * advances only its own state.
 */
#include "engine/core/random.h"

namespace fc {
namespace {
Random::State g_state{{123456789u, 362436069u, 521288629u, 88675123u}};

void Seed(Random::State& state, uint32_t seed) {
    // Spread the seed over the four words the way a linear congruential step does.
    state.s[0] = seed;
    // The + 1 keeps the state from being all zero, where Next would return 0 forever: seed 0 gives
    // 0, 1, 1812433254 and so on.
    state.s[1] = state.s[0] * 1812433253u + 1u;
    state.s[2] = state.s[1] * 1812433253u + 1u;
    state.s[3] = state.s[2] * 1812433253u + 1u;
}

uint32_t Next(Random::State& state) {
    uint32_t* s = state.s;
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

int IntIn(Random::State& state, int min, int max) {
    // An empty range returns before drawing, so it leaves the sequence where it was.
    if (max <= min) return min;
    // Subtracting in 64 bits keeps a span wider than int from overflowing. For -2 to 3 the span is
    // 5, and a draw of 13 gives -2 + 3 = 1.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next(state) % span));
}

float Unit(Random::State& state) {
    return static_cast<float>(Next(state) & 0x7FFFFFu) / 8388607.0f;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    Seed(g_state, seed);
}

uint32_t Random::NextU32() {
    return Next(g_state);
}

int Random::Range(int min, int max) {
    return IntIn(g_state, min, max);
}

float Random::value() {
    return Unit(g_state);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

Vector2 Random::insideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square of the radius, so the root keeps points from crowding the centre.
    const float r = std::sqrt(value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vector3 Random::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() {
    return onUnitSphere() * std::cbrt(value());
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

Random::State Random::state() {
    return g_state;
}
void Random::setState(const State& s) {
    g_state = s;
}

RandomStream::RandomStream(uint32_t seed) {
    Seed(state_, seed);
}
RandomStream RandomStream::Branch(uint32_t salt) {
    const Random::State& s = g_state;
    // The salt's multiplier is odd, so from one state different salts give different seeds, while
    // the same salt repeats the stream.
    return RandomStream(s.s[0] ^ (s.s[1] * 3u) ^ (s.s[2] * 5u) ^ (s.s[3] * 7u) ^ (salt * 2654435761u));
}
uint32_t RandomStream::NextU32() {
    return Next(state_);
}
int RandomStream::Range(int min, int max) {
    return IntIn(state_, min, max);
}
float RandomStream::value() {
    return Unit(state_);
}
float RandomStream::Range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace fc
