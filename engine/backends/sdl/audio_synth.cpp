/*
 * Builds mono sound samples in the range -1 to 1 from nothing but a clip name, a length and a
 * sample rate. KindOf looks for known words in the name, and SynthesizeSound then fills a buffer
 * with the formula for that kind, using the noise source, loop tuning and fades above it. A name
 * without a known word gives an empty vector, which callers have to expect. No state outlives a
 * call, so equal arguments give equal samples.
 */
#include "engine/backends/sdl/audio_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace fc {
namespace {

constexpr float kTwoPi = 6.28318530718f;

enum class Kind { None, Hum, Siren, Hiss, Click, Shot, Explosion, Coin, Horn };

// Words match anywhere in the name and the first group that matches wins, so the order matters:
// "explosion_shot" is an Explosion, and "thumb_tap" becomes Hum because it contains "hum". Check
// new words against longer names that could contain them.
Kind KindOf(std::string_view name) {
    std::string n(name);
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes beyond ASCII would have where char is signed.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto has = [&n](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&n](const char* w) { return n.find(w) != std::string::npos; });
    };
    if (has({"siren", "sirena", "alarm"})) return Kind::Siren;
    if (has({"explo", "boom", "blast", "vzryv"})) return Kind::Explosion;
    if (has({"shot", "shoot", "gun", "pistol", "rifle", "bullet"})) return Kind::Shot;
    if (has({"water", "hiss", "spray", "splash", "jet", "voda"})) return Kind::Hiss;
    if (has({"engine", "motor", "hum", "idle", "dvig"})) return Kind::Hum;
    if (has({"click", "butt", "button", "tap", "knopka"})) return Kind::Click;
    if (has({"coin", "money", "pickup", "bonus"})) return Kind::Coin;
    if (has({"horn", "beep", "signal"})) return Kind::Horn;
    return Kind::None;
}

// A deterministic noise source, so the same clip always sounds the same.
struct Noise {
    // The xorshift state must never be zero, as it would then stay zero forever.
    uint32_t x = 0x9E3779B9u;
    float Next() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The upper 24 bits fit a float exactly. Dividing by 2^23 gives 0 to just under 2, and
        // subtracting 1 gives the range from -1 up to but not including 1.
        return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
    }
};

// A frequency rounded so a whole number of cycles fits the loop.
float LoopFrequency(float hz, int frames, int rate) {
    const float seconds = static_cast<float>(frames) / static_cast<float>(rate);
    // For 0.51 seconds, 48 Hz would be 24.48 cycles; rounding to 24 gives about 47.06 Hz, so the
    // end meets the start without a click. At least one cycle is kept.
    return std::max(1.0f, std::round(hz * seconds)) / seconds;
}

// Rises linearly from 0 at the first sample and falls back to 0 at the last, with 1 in between. At
// a rate of 44100, 20 ms makes a ramp of 882 samples. A clip shorter than both ramps never reaches
// 1.
float Fade(int i, int n, int rate, float ms) {
    const float edge = ms * 0.001f * static_cast<float>(rate);
    return std::min({1.0f, static_cast<float>(i) / edge, static_cast<float>(n - 1 - i) / edge});
}

}  // namespace

std::vector<float> SynthesizeSound(std::string_view clipName, float seconds, int rate) {
    const Kind kind = KindOf(clipName);
    if (kind == Kind::None) return {};
    // Indexed by the enum's value, so the entries must stay in the order of Kind. They apply when
    // the caller passes no positive length.
    const float defaults[] = {0.0f, 2.0f, 2.4f, 2.0f, 0.04f, 0.35f, 1.6f, 0.25f, 0.6f};
    if (seconds <= 0.0f) seconds = defaults[static_cast<int>(kind)];
    // Even a tiny length yields one sample, so the divisions by the duration in LoopFrequency stay
    // valid. The rate itself must be positive.
    const int n = std::max(1, static_cast<int>(seconds * static_cast<float>(rate)));
    const float r = static_cast<float>(rate);
    std::vector<float> s(static_cast<size_t>(n), 0.0f);
    Noise noise;
    float low = 0.0f, lower = 0.0f;
    switch (kind) {
        case Kind::Hum: {
            // A diesel idle: a low fundamental with a few harmonics, throbbing gently.
            const float f = LoopFrequency(48.0f, n, rate), wobble = LoopFrequency(6.0f, n, rate);
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                const float throb = 0.8f + 0.2f * std::sin(kTwoPi * wobble * t);
                // The overtones are whole multiples of the tuned fundamental, so they close at the
                // loop point too. The peak is at most 0.35 * 1.75, about 0.61.
                s[static_cast<size_t>(i)] = 0.35f * throb *
                                            (std::sin(kTwoPi * f * t) + 0.5f * std::sin(kTwoPi * 2 * f * t) +
                                             0.25f * std::sin(kTwoPi * 3 * f * t));
            }
            break;
        }
        case Kind::Siren: {
            // A wail rising and falling between two pitches, one full sweep per loop.
            const float sweep = LoopFrequency(0.8f, n, rate);
            double phase = 0.0;
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                const float hz = 950.0f + 350.0f * std::sin(kTwoPi * sweep * t);
                // The pitch changes with every sample, so the phase is summed up; sin(hz * t)
                // would give wrong pitches as t grows. Using double and only the fractional part
                // keeps the precision in long clips.
                phase += static_cast<double>(hz) / r;
                const float x = std::sin(kTwoPi * static_cast<float>(phase - std::floor(phase)));
                s[static_cast<size_t>(i)] = 0.3f * (x + 0.2f * x * x * x);
            }
            break;
        }
        case Kind::Hiss:
            for (int i = 0; i < n; ++i) {
                // A one-pole low-pass: each sample moves 35 percent of the way towards the noise,
                // which takes off the harshest highs. Smaller factors, as in the shot and the
                // explosion, sound duller.
                low += 0.35f * (noise.Next() - low);
                s[static_cast<size_t>(i)] = 0.4f * low * Fade(i, n, rate, 20.0f);
            }
            break;
        case Kind::Click:
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                // The decay leaves exp(-7.2), under a thousandth, at the default 0.04 seconds, so
                // the click needs no fade at its end.
                s[static_cast<size_t>(i)] = 0.6f * std::exp(-t * 180.0f) * std::sin(kTwoPi * 2200.0f * t);
            }
            break;
        case Kind::Shot:
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                low += 0.5f * (noise.Next() - low);
                const float thump = std::sin(kTwoPi * 90.0f * t) * std::exp(-t * 30.0f);
                s[static_cast<size_t>(i)] = 0.8f * std::exp(-t * 18.0f) * (0.7f * low + 0.5f * thump);
            }
            break;
        case Kind::Explosion:
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                low += 0.08f * (noise.Next() - low);
                lower += 0.02f * (low - lower);
                const float rumble = std::sin(kTwoPi * 38.0f * t) * std::exp(-t * 3.0f);
                // The first factor ramps up over 2.5 ms to avoid a hard edge at the start. Heavy
                // filtering leaves the noise quiet, hence the gains above 1; peaks beyond the
                // range are cut by the final clamp.
                s[static_cast<size_t>(i)] =
                    std::min(1.0f, t * 400.0f) * std::exp(-t * 2.5f) * (2.5f * low + 3.0f * lower + 0.4f * rumble);
            }
            break;
        case Kind::Coin:
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                // The higher second note starts after 35 percent of the clip, at 0.0875 seconds
                // for the default 0.25.
                const float hz = t < seconds * 0.35f ? 1320.0f : 1760.0f;
                s[static_cast<size_t>(i)] = 0.35f * std::exp(-t * 8.0f) * std::sin(kTwoPi * hz * t);
            }
            break;
        case Kind::Horn:
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                const float a = std::sin(kTwoPi * 392.0f * t), b = std::sin(kTwoPi * 494.0f * t);
                // tanh squashes the two-tone sum, which adds overtones for a brassy sound and
                // keeps the result within 0.3.
                s[static_cast<size_t>(i)] = 0.3f * Fade(i, n, rate, 10.0f) * std::tanh(2.0f * (a + b));
            }
            break;
        case Kind::None:
            break;
    }
    for (float& v : s) v = std::clamp(v, -1.0f, 1.0f);
    return s;
}

}  // namespace fc
