#include "content/sounds.h"

#include <algorithm>
#include <cmath>

namespace firecity::content {
namespace {

constexpr int kRate = 22050;

// Semitones from A4; a negative step is a rest.
struct Tune {
    const char* name;
    float beatSeconds;
    std::vector<int> melody;
    std::vector<int> bass;  // one note per four melody steps
};

float Hz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

constexpr int kRest = -100;

fc::AudioClipPtr Render(const Tune& tune) {
    const int stepSamples = static_cast<int>(tune.beatSeconds * kRate);
    const int steps = static_cast<int>(tune.melody.size());
    std::vector<float> data(static_cast<size_t>(stepSamples * steps), 0.0f);
    constexpr float kTwoPi = 6.2831853f;
    for (int s = 0; s < steps; ++s) {
        const int note = tune.melody[static_cast<size_t>(s)];
        const int bassNote = tune.bass.empty() ? kRest : tune.bass[static_cast<size_t>(s / 4) % tune.bass.size()];
        for (int i = 0; i < stepSamples; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // Plucked: a quick attack and an exponential fall, so notes never click.
            const float envelope = std::min(1.0f, t * 200.0f) * std::exp(-t * 5.0f);
            float v = 0.0f;
            if (note != kRest) {
                const float f = Hz(note);
                v += 0.22f * envelope * (std::sin(kTwoPi * f * t) + 0.3f * std::sin(2.0f * kTwoPi * f * t));
            }
            if (bassNote != kRest) {
                // The bass note starts with its bar and rings on through it.
                const float tb = t + static_cast<float>((s % 4) * stepSamples) / kRate;
                v += 0.18f * std::min(1.0f, tb * 200.0f) * std::exp(-tb * 2.0f) * std::sin(kTwoPi * Hz(bassNote) * tb);
            }
            data[static_cast<size_t>(s * stepSamples + i)] = v;
        }
    }
    auto clip = fc::AudioClip::Create(tune.name, stepSamples * steps, 1, kRate);
    clip->SetData(data, 0);
    return clip;
}

}  // namespace

fc::AudioClipPtr ClickSound() {
    return fc::AudioClip::CreateTone("click", 0.05f, 1400.0f, 0.35f);
}

std::vector<fc::AudioClipPtr> RadioStations() {
    // Rendered once for the run: the game scene is built again after every mission.
    static const std::vector<fc::AudioClipPtr> stations = [] {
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
    return fc::AudioClip::Create(name, static_cast<int>(seconds * kRate), 1, kRate);
}

fc::AudioClipPtr GunSound(int slot) {
    // Length and loudness by weapon: a pistol cracks, a shotgun booms, a minigun buzzes.
    struct Shot {
        const char* name;
        float seconds;
        float volume;
    };
    static constexpr Shot kShots[] = {{"shot_pistol", 0.12f, 0.45f}, {"shot_shotgun", 0.45f, 0.7f},
                                      {"shot_rifle", 0.2f, 0.55f},   {"shot_machinegun", 0.08f, 0.4f},
                                      {"shot_flare", 0.3f, 0.35f},   {"shot_minigun", 0.05f, 0.35f},
                                      {"shot_launcher", 0.35f, 0.5f}};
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
