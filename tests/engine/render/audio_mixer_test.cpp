// The mixer plays each clip's own samples into stereo frames, headless.
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace fc {
namespace {

// Samples are interleaved left, right, so starting at channel 0 or 1 and moving by two visits one
// side only. An empty buffer gives 0.
float Peak(const std::vector<float>& frames, int channel) {
    float peak = 0.0f;
    for (size_t i = static_cast<size_t>(channel); i < frames.size(); i += 2)
        peak = std::max(peak, std::fabs(frames[i]));
    return peak;
}

// Sync comes first because it tells the mixer which voices Mix is to play. Each frame takes two
// floats, so 2000 frames need 4000.
std::vector<float> MixOnce(AudioMixer& mixer, MixVoice voice, int frames) {
    mixer.Sync({voice});
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, PlaysTheClipsOwnSamplesPannedAndNothingForASilentOne) {
    AudioMixer mixer(22050);
    MixVoice tone;
    tone.key = 1;
    tone.clip = AudioClip::CreateTone("beep", 0.2f, 440.0f, 0.5f);
    tone.pan = -1.0f;
    const std::vector<float> left = MixOnce(mixer, tone, 2000);
    EXPECT_GT(Peak(left, 0), 0.3f);
    EXPECT_FLOAT_EQ(Peak(left, 1), 0.0f) << "panned hard left";

    // A clip with a telling name but no samples stays silent: sounds are made
    // by content, never guessed from names.
    MixVoice silent;
    silent.key = 2;
    silent.clip = AudioClip::Create("engine_hum", 22050, 1, 22050);
    silent.loop = true;
    EXPECT_FLOAT_EQ(Peak(MixOnce(mixer, silent, 2000), 0), 0.0f);
}

TEST(AudioMixer, ALoopWrapsAndAOneShotEnds) {
    AudioMixer mixer(22050);
    MixVoice voice;
    voice.key = 7;
    // The clip has the mixer's own rate, so one frame uses one sample and a pass lasts 100 frames.
    // Frame 950 falls in the tenth pass; the index is doubled to reach its left sample.
    voice.clip = AudioClip::Create("square", 100, 1, 22050);
    voice.clip->SetData(std::vector<float>(100, 0.5f), 0);
    voice.loop = true;
    const std::vector<float> looped = MixOnce(mixer, voice, 1000);
    EXPECT_NEAR(looped[2 * 950], 0.5f, 1e-4f) << "still playing ten loops in";
    // A new key marks a separate voice, not a continuation of the loop above.
    voice.key = 8;
    voice.loop = false;
    const std::vector<float> once = MixOnce(mixer, voice, 1000);
    EXPECT_NEAR(once[2 * 50], 0.5f, 1e-4f);
    // Frame 50 lies within the 100 samples, frame 500 far beyond them.
    EXPECT_FLOAT_EQ(once[2 * 500], 0.0f) << "a one-shot stops at its end";
}

}  // namespace
}  // namespace fc
