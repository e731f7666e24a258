#pragma once
// The run's one seeded generator. Its own xorshift128 sequence and mappings
// make a seed give the same game on every machine and compiler.
#include <cstdint>

#include "engine/core/math.h"

namespace fc {

class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t NextU32();
    // Integer range: min included, max excluded (returns min when max <= min).
    static int Range(int min, int max);
    // Float range: both ends included.
    static float Range(float min, float max);
    static float value();  // 0..1, both ends included
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

    struct State {
        uint32_t s[4];
    };
    static State state();
    static void setState(const State& s);
};

// A sequence of its own with Random's mappings, for something that draws
// steadily (every few frames) and should not shift everyone else's draws.
// Branch() seeds one from where the game's generator stands, without drawing
// from it, so the same seed still plays the same game.
//
//   RandomStream coin = RandomStream::Branch(GetInstanceID());
//   if (coin.Range(0, 2) == 1) ...
class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 1);
    // Seeded from the game generator's state and a salt that tells streams apart.
    static RandomStream Branch(uint32_t salt);
    uint32_t NextU32();
    int Range(int min, int max);  // min included, max excluded
    float value();                // 0..1, both ends included
    float Range(float min, float max);

private:
    Random::State state_;
};

}  // namespace fc
