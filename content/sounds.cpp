/*
 * Makes the game's sounds in code, with no audio files. Named sounds go from a keyword match to a
 * recipe, then to samples, and MakeSound keeps the finished clip for the next request. The radio
 * tunes are rendered note by note from small tables, once per run. Gun, click, reload and
 * explosion sounds instead ask AudioClip's own generators on each call and keep nothing here.
 */
#include "content/sounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace firecity::content {
namespace {

// Samples per second of the clips synthesized here. Pitches must stay below half of this, 11025
// Hz, or they fold back as wrong tones.
constexpr int kRate = 22050;

// Semitones from A4; a negative step is a rest.
struct Tune {
    const char* name;
    // Length of one melody step, not of a four-step bar.
    float beatSeconds;
    std::vector<int> melody;
    std::vector<int> bass;  // one note per four melody steps
};

float Hz(int semitonesFromA4) {
    // Twelve semitones double the pitch: 3 gives about 523 Hz, -12 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// Only this exact value is silent. Other negative numbers are notes below A4: -2 in a melody is
// about 392 Hz, and -24 in a bass line is 110 Hz.
constexpr int kRest = -100;

// A sine wave stepped sample by sample: a turn per sample instead of a sine
// each (in doubles, so a note's few thousand steps stay on pitch).
struct Oscillator {
    // The cosine and sine of the current phase, and those of the angle added per sample. At 0 Hz
    // from time 0 the sine stays 0, which is how rests run through the same loop.
    double c, s, stepC, stepS;
    Oscillator(double hz, double startSeconds) {
        constexpr double kTwoPi = 6.283185307179586;
        c = std::cos(kTwoPi * hz * startSeconds);
        s = std::sin(kTwoPi * hz * startSeconds);
        stepC = std::cos(kTwoPi * hz / kRate);
        stepS = std::sin(kTwoPi * hz / kRate);
    }
    double Next() {
        const double out = s;
        // The new cosine waits in nc because the sine's update still needs the old one.
        const double nc = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = nc;
        return out;
    }
};

fc::AudioClipPtr Render(const Tune& tune) {
    // Rounded down to whole samples, so every step has the same length: 0.25 s gives 5512 samples,
    // and sixteen steps give 88192.
    const int stepSamples = static_cast<int>(tune.beatSeconds * kRate);
    const int steps = static_cast<int>(tune.melody.size());
    std::vector<float> data(static_cast<size_t>(stepSamples * steps), 0.0f);
    // Plucked: a quick attack and an exponential fall, so notes never click; the fall is a factor per sample.
    const double fall = std::exp(-5.0 / kRate);
    // The bass falls more slowly. With 0.25 s steps a melody note ends its step at about 29 per
    // cent, while a bass note ends its one-second bar at about 14 per cent.
    const double bassFall = std::exp(-2.0 / kRate);
    for (int s = 0; s < steps; ++s) {
        const int note = tune.melody[static_cast<size_t>(s)];
        // Steps 0 to 3 share the first bass note, 4 to 7 the second, and a short bass line starts
        // over when it runs out.
        const int bassNote = tune.bass.empty() ? kRest : tune.bass[static_cast<size_t>(s / 4) % tune.bass.size()];
        // The bass note starts with its bar and rings on through it.
        const double barSeconds = static_cast<double>((s % 4) * stepSamples) / kRate;
        Oscillator tone(note != kRest ? Hz(note) : 0.0, 0.0);
        Oscillator overtone(note != kRest ? 2.0 * Hz(note) : 0.0, 0.0);
        Oscillator bass(bassNote != kRest ? Hz(bassNote) : 0.0, barSeconds);
        double envelope = 1.0;
        // Oscillator and envelope are made afresh at each step, so both start from the time
        // already spent in the bar; otherwise the bass would be struck again on every step.
        double bassEnvelope = std::exp(-2.0 * barSeconds);
        for (int i = 0; i < stepSamples; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double v = 0.0;
            const double melody = tone.Next() + 0.3 * overtone.Next();
            // The attack reaches full level after 5 ms. Melody and bass together peak below 0.47
            // (0.22 times 1.3, plus 0.18), so Render needs no clamp.
            if (note != kRest) v += 0.22 * std::min(1.0, t * 200.0) * envelope * melody;
            const double low = bass.Next();
            if (bassNote != kRest) v += 0.18 * std::min(1.0, (t + barSeconds) * 200.0) * bassEnvelope * low;
            envelope *= fall;
            bassEnvelope *= bassFall;
            data[static_cast<size_t>(s * stepSamples + i)] = static_cast<float>(v);
        }
    }
    auto clip = fc::AudioClip::Create(tune.name, stepSamples * steps, 1, kRate);
    clip->SetData(data, 0);
    return clip;
}

constexpr float kSynthTwoPi = 6.28318530718f;
using Kind = Recipe;

// Looks for the words anywhere in the lower-cased name, and the first matching group wins, so the
// order of the tests matters: "gun_click" is a Shot, not a Click. Short words also match inside
// longer ones, as "hum" does in "thump".
Kind KindOf(std::string_view name) {
    std::string n(name);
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
    // The state must not start at zero, since shifts and xors would then give zero for ever.
    uint32_t x = 0x9E3779B9u;
    float Next() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The top 24 bits fit a float exactly and map to the range from -1 up to, but not
        // including, 1.
        return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
    }
};

// A frequency rounded so a whole number of cycles fits the loop.
float LoopFrequency(float hz, int frames, int rate) {
    const float seconds = static_cast<float>(frames) / static_cast<float>(rate);
    // At least one cycle is kept. Over 2 s, 0.8 Hz is 1.6 cycles, rounded to 2, so 1 Hz; over 0.5
    // s it is raised to one cycle, 2 Hz.
    return std::max(1.0f, std::round(hz * seconds)) / seconds;
}

float Fade(int i, int n, int rate, float ms) {
    // At 22050 samples a second, 20 ms is 441 samples. The first and last samples are 0, and a
    // clip shorter than two edges never reaches full level.
    const float edge = ms * 0.001f * static_cast<float>(rate);
    return std::min({1.0f, static_cast<float>(i) / edge, static_cast<float>(n - 1 - i) / edge});
}

std::vector<float> Synthesize(Kind kind, float seconds, int rate) {
    if (kind == Kind::None) return {};
    // Indexed by the recipe's number, so the entries must follow the order of the Recipe enum, and
    // a new recipe needs its own entry.
    const float defaults[] = {0.0f, 2.0f, 2.4f, 2.0f, 0.04f, 0.35f, 1.6f, 0.25f, 0.6f};
    if (seconds <= 0.0f) seconds = defaults[static_cast<int>(kind)];
    // At least one sample, which also keeps LoopFrequency from dividing by zero.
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
                const float throb = 0.8f + 0.2f * std::sin(kSynthTwoPi * wobble * t);
                s[static_cast<size_t>(i)] = 0.35f * throb *
                                            (std::sin(kSynthTwoPi * f * t) + 0.5f * std::sin(kSynthTwoPi * 2 * f * t) +
                                             0.25f * std::sin(kSynthTwoPi * 3 * f * t));
            }
            break;
        }
        case Kind::Siren: {
            // A wail rising and falling between two pitches, one full sweep per loop.
            const float sweep = LoopFrequency(0.8f, n, rate);
            double phase = 0.0;
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                const float hz = 950.0f + 350.0f * std::sin(kSynthTwoPi * sweep * t);
                // The pitch moves between 600 and 1300 Hz, so the phase is summed step by step;
                // multiplying the current pitch by t would bend the sweep further and further as t
                // grows.
                phase += static_cast<double>(hz) / r;
                const float x = std::sin(kSynthTwoPi * static_cast<float>(phase - std::floor(phase)));
                s[static_cast<size_t>(i)] = 0.3f * (x + 0.2f * x * x * x);
            }
            break;
        }
        case Kind::Hiss:
            for (int i = 0; i < n; ++i) {
                // A simple low-pass: low moves 35 per cent of the way to each new noise value.
                // Smaller fractions sound duller, as the 0.08 and 0.02 of the explosion do.
                low += 0.35f * (noise.Next() - low);
                s[static_cast<size_t>(i)] = 0.4f * low * Fade(i, n, rate, 20.0f);
            }
            break;
        case Kind::Click:
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                s[static_cast<size_t>(i)] = 0.6f * std::exp(-t * 180.0f) * std::sin(kSynthTwoPi * 2200.0f * t);
            }
            break;
        case Kind::Shot:
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                low += 0.5f * (noise.Next() - low);
                const float thump = std::sin(kSynthTwoPi * 90.0f * t) * std::exp(-t * 30.0f);
                // Noise and thump share the outer fall, and the thump also has its own faster one,
                // so it is heard mainly at the start.
                s[static_cast<size_t>(i)] = 0.8f * std::exp(-t * 18.0f) * (0.7f * low + 0.5f * thump);
            }
            break;
        case Kind::Explosion:
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                low += 0.08f * (noise.Next() - low);
                // Smoothing the smoothed noise again leaves the deepest part. Averaging shrinks
                // the signal, hence the gains above 1 in the mix.
                lower += 0.02f * (low - lower);
                const float rumble = std::sin(kSynthTwoPi * 38.0f * t) * std::exp(-t * 3.0f);
                s[static_cast<size_t>(i)] =
                    std::min(1.0f, t * 400.0f) * std::exp(-t * 2.5f) * (2.5f * low + 3.0f * lower + 0.4f * rumble);
            }
            break;
        case Kind::Coin:
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                // The second note enters at 35 per cent of the length, 0.21 s in a 0.6 s clip. The
                // fall does not restart, so it comes in at about 19 per cent of the starting
                // level.
                const float hz = t < seconds * 0.35f ? 1320.0f : 1760.0f;
                s[static_cast<size_t>(i)] = 0.35f * std::exp(-t * 8.0f) * std::sin(kSynthTwoPi * hz * t);
            }
            break;
        case Kind::Horn:
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(i) / r;
                const float a = std::sin(kSynthTwoPi * 392.0f * t), b = std::sin(kSynthTwoPi * 494.0f * t);
                // The tanh flattens the peaks of the two-note chord for a harsher tone and keeps
                // the result within 0.3.
                s[static_cast<size_t>(i)] = 0.3f * Fade(i, n, rate, 10.0f) * std::tanh(2.0f * (a + b));
            }
            break;
        case Kind::None:
            break;
    }
    // The explosion is the one mix whose gains can add up past 1; the other recipes stay below it
    // by their factors.
    for (float& v : s) v = std::clamp(v, -1.0f, 1.0f);
    return s;
}

}  // namespace

Recipe RecipeFor(std::string_view name) {
    return KindOf(name);
}

fc::AudioClipPtr MakeSound(Recipe recipe, const std::string& name, float seconds) {
    static std::map<std::tuple<Recipe, std::string, float>, fc::AudioClipPtr> made;
    // A reference into the map, so the assignment below also fills the cache. The length is part
    // of the key as it was passed: 0 and the equal default length make two entries.
    fc::AudioClipPtr& clip = made[{recipe, name, seconds}];
    if (clip) return clip;
    std::vector<float> samples = Synthesize(recipe, seconds, kRate);
    // Without a recipe the clip still gets the requested length, at least one sample, but no data
    // is set.
    const int length =
        samples.empty() ? std::max(1, static_cast<int>(seconds * kRate)) : static_cast<int>(samples.size());
    clip = fc::AudioClip::Create(name, length, 1, kRate);
    if (!samples.empty()) clip->SetData(samples, 0);
    return clip;
}

fc::AudioClipPtr ClickSound() {
    return fc::AudioClip::CreateTone("click", 0.05f, 1400.0f, 0.35f);
}

std::vector<fc::AudioClipPtr> RadioStations() {
    // Rendered once for the run: the game scene is built again after every mission.
    static const std::vector<fc::AudioClipPtr> stations = [] {
        // Each tune has sixteen steps and four bass notes, so the bass line runs through once per
        // clip: about 4, 5.6 and 2.9 seconds.
        const Tune tunes[] = {
            {"radio_city_pop", 0.25f, {3, 7, 10, 7, 5, 8, 12, 8, 3, 7, 10, 15, 14, 10, 7, 5}, {-21, -16, -21, -14}},
            {"radio_night_drive",
             0.35f,
             {0, kRest, 3, 5, 7, kRest, 5, 3, 0, kRest, -2, 0, 3, kRest, kRest, kRest},
             {-24, -20, -17, -19}},
            {"radio_fast_lane", 0.18f, {12, 10, 7, 10, 12, 15, 12, 10, 7, 5, 3, 5, 7, 10, 7, 5}, {-12, -17, -14, -19}},
        };
        std::vector<fc::AudioClipPtr> clips;
        for (const Tune& t : tunes) clips.push_back(Render(t));
        return clips;
    }();
    return stations;
}

fc::AudioClipPtr NamedLoop(const std::string& name, float seconds) {
    // A name with no known keyword still returns a clip, one without synthesized samples.
    return MakeSound(RecipeFor(name), name, seconds);
}

fc::AudioClipPtr GunSound(int slot) {
    // Length and loudness by weapon: a pistol cracks, a shotgun booms, a minigun buzzes.
    struct Shot {
        const char* name;
        float seconds;
        float volume;
    };
    // In the order of the weapon slots in weapons.cpp. No sound is longer than its weapon's
    // shootDelay there: the minigun has 0.05 s for both.
    static constexpr Shot kShots[] = {{"shot_pistol", 0.12f, 0.45f}, {"shot_shotgun", 0.45f, 0.7f},
                                      {"shot_rifle", 0.2f, 0.55f},   {"shot_machinegun", 0.08f, 0.4f},
                                      {"shot_flare", 0.3f, 0.35f},   {"shot_minigun", 0.05f, 0.35f},
                                      {"shot_launcher", 0.35f, 0.5f}};
    // Slots out of range take the nearest entry, so 9 gives the launcher's sound.
    const Shot& s = kShots[std::clamp(slot, 0, 6)];
    return fc::AudioClip::CreateNoise(s.name, s.seconds, s.volume, static_cast<unsigned>(slot + 11));
}

fc::AudioClipPtr ReloadSound() {
    return fc::AudioClip::CreateTone("reload", 0.06f, 520.0f, 0.3f);
}

fc::AudioClipPtr ExplosionSound() {
    return fc::AudioClip::CreateNoise("explosion", 1.2f, 0.8f, 7);
}

}  // namespace firecity::content
