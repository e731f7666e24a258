#pragma once
// Mixes the sounds the game wants playing into stereo float frames. Each
// frame the game's sources are handed over as voices; a voice keeps its own
// cursor between frames (so playback runs smoothly ahead of the game's clock)
// and only jumps to the game's time when the sound restarts or was moved.
// Pitch resamples by linear interpolation. It plays each clip's own samples,
// so a headless run and the window hear the same data. No device here: the
// window's sound backend feeds it, a test reads its frames.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace fc {

struct MixVoice {
    uint64_t key = 0;  // the same sound keeps its key from frame to frame
    AudioClipPtr clip;
    float time = 0.0f;  // seconds into the clip by the game's clock
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
    bool loop = false;
    unsigned playCount = 0;  // a change means the sound started again
};

class AudioMixer {
public:
    // How far the mixer's cursor may drift from the game's clock before it is moved back.
    static constexpr float kResyncSeconds = 0.3f;

    explicit AudioMixer(int outputRate);

    void Sync(const std::vector<MixVoice>& wanted);
    // Writes frames of interleaved stereo into out, which holds 2 * frames floats.
    void Mix(float* out, int frames);

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int outputRate() const { return rate_; }

private:
    // The samples a clip plays, kept while the clip lives.
    struct Samples {
        std::weak_ptr<AudioClip> clip;
        std::shared_ptr<const std::vector<float>> data;
        int channels = 1;
        int frames = 0;
        int frequency = 22050;
    };
    struct Voice {
        uint64_t key = 0;
        AudioClipPtr clip;
        std::shared_ptr<const Samples> samples;
        double cursor = 0.0;  // in clip frames
        float volume = 1.0f, pitch = 1.0f, pan = 0.0f;
        bool loop = false;
        unsigned playCount = 0;
        bool finished = false;
    };

    std::shared_ptr<const Samples> SamplesFor(const AudioClipPtr& clip);
    static float Drift(const Voice& v, float gameTime);

    int rate_;
    std::vector<Voice> voices_;
    std::map<const AudioClip*, std::shared_ptr<Samples>> samples_;
};

}  // namespace fc
