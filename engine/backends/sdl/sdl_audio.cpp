/*
 * Turns a world's sources into voices, mixes them to stereo floats and keeps the SDL queue
 * slightly ahead of playback. Each Update collects voices, syncs them into the mixer and queues
 * only what the device has used up. When muted, or when no device opens, device_ stays 0 and
 * Update and the destructor do nothing.
 */
#include "engine/backends/sdl/sdl_audio.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/scene_index.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace fc {
namespace {

// At 48000 Hz this is 3840 frames. Less risks gaps when a game frame runs long, more delays every
// sound.
constexpr float kAheadSeconds = 0.08f;  // how much sound waits in the device queue
constexpr float kMaxChunkSeconds = 0.25f;

// The shift frees the low bits for the slot: 0 is the source's own clip, 1 its one-shots.
uint64_t KeyOf(const AudioSource* source, uint64_t slot) {
    return (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(source)) << 4) ^ slot;
}

// Volume and pan of a 3D source as heard by the listener.
void Spatialise(const AudioSource& s, const Transform* ears, float& volume, float& pan) {
    // For a flat source or without a listener, volume and pan keep the caller's values.
    if (s.spatialBlend <= 0.0f || ears == nullptr) return;
    const Vector3 offset = s.transform().position() - ears->position();
    const float d = offset.magnitude();
    float gain = 1.0f;
    // With minDistance 2 and d 8 the gain is 0.25; a spatialBlend of 0.5 then scales the volume by
    // 0.625.
    if (d > s.minDistance) gain = s.minDistance / d;  // the familiar logarithmic roll-off
    if (d >= s.maxDistance) gain = 0.0f;
    // A source on top of the listener has no direction, so it stays centred and the division is
    // avoided.
    const float side = d > 1e-4f ? Vector3::Dot(offset / d, ears->right()) : 0.0f;
    volume *= Mathf::Lerp(1.0f, gain, s.spatialBlend);
    pan = side * 0.8f * s.spatialBlend;
}

// The kernel lists the sound cards it drives; none listed (or no list at all) means none.
bool HasSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    if (!std::getline(cards, line)) return false;
    return line.find("no soundcards") == std::string::npos;
}

}  // namespace

SdlAudio::SdlAudio(bool mute) {
    AudioSettings::mute = AudioSettings::mute || mute;
    if (AudioSettings::mute) return;
    // Without a sound card ALSA prints a screenful of its own errors while SDL probes it; only a
    // sound server (which may play elsewhere) is worth asking then.
    const bool noCard = !HasSoundCard();
    // A driver chosen through the environment is left alone.
    if (noCard && SDL_getenv("SDL_AUDIODRIVER") == nullptr) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(noCard ? std::string("No sound: no sound card found")
                                 : std::string("No sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts format and channels, so the mix is
    // always stereo float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Debug::LogWarning(std::string("No sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Mixing must run at the device's actual rate or pitch and speed would shift.
    rate_ = have.freq;
    mixer_ = AudioMixer(rate_);
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<MixVoice> SdlAudio::CollectVoices(World& world) {
    SceneIndex& index = world.System<SceneIndex>();
    index.Refresh(world);
    // The listener wins over the main camera; with neither, sources are not spatialised.
    const Transform* ears = nullptr;
    if (auto* listener = world.FindObjectOfType<AudioListener>())
        ears = &listener->transform();
    else if (Camera* cam = Camera::main())
        ears = &cam->transform();
    std::vector<MixVoice> voices;
    for (AudioSource* s : index.audioSources()) {
        if (!s->isActiveAndEnabled()) continue;
        float volume = s->EffectiveVolume(), pan = 0.0f;
        Spatialise(*s, ears, volume, pan);
        if (s->isPlaying()) {
            voices.push_back({KeyOf(s, 0), s->clip, s->time(), volume, s->pitch, pan, s->loop, s->playCount()});
        }
        // Outside the isPlaying test, because one-shots can sound while the source's own clip is
        // stopped.
        for (const AudioSource::OneShot& shot : s->oneShots())
            voices.push_back({KeyOf(s, 1), shot.clip, shot.time, volume * shot.volumeScale, s->pitch, pan, false, 0});
    }
    return voices;
}

void SdlAudio::Update(World& world) {
    if (device_ == 0) return;
    // A paused listener holds every sound where it is.
    if (!AudioListener::pause) mixer_.Sync(CollectVoices(world));
    // A stereo float frame is 8 bytes: 15360 queued bytes are 1920 frames, leaving 1920 to add to
    // reach 3840.
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / (sizeof(float) * 2));
    const int target = static_cast<int>(kAheadSeconds * static_cast<float>(rate_));
    const int frames = std::min(target - queued, static_cast<int>(kMaxChunkSeconds * static_cast<float>(rate_)));
    if (frames <= 0) return;
    scratch_.resize(static_cast<size_t>(frames) * 2);
    // Silence keeps the queue fed during a pause, while the untouched mixer holds its place.
    if (AudioListener::pause)
        std::fill(scratch_.begin(), scratch_.end(), 0.0f);
    else
        mixer_.Mix(scratch_.data(), frames);
    SDL_QueueAudio(device_, scratch_.data(), static_cast<Uint32>(scratch_.size() * sizeof(float)));
}

}  // namespace fc
