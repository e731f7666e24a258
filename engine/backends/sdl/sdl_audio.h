#pragma once
// Sound out of the speakers: every playing AudioSource and its one-shots,
// mixed on the main thread each frame and queued to the SDL audio device a
// little ahead of time. Without a device (no sound card, --mute) it stays
// silent and the game's clocks run on as headless.
#include <SDL.h>

#include <vector>

#include "engine/audio/audio_mixer.h"

namespace fc {

class World;

class SdlAudio {
public:
    explicit SdlAudio(bool mute);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return device_ != 0; }
    // Hands this frame's sounds to the mixer and tops up the device queue.
    void Update(World& world);

    // The voices of a world's sources as the mixer takes them: volume, pitch,
    // loop, one-shots, and distance and side for 3D sources.
    static std::vector<MixVoice> CollectVoices(World& world);

private:
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    AudioMixer mixer_{48000};
    std::vector<float> scratch_;
};

}  // namespace fc
