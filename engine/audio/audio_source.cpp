/*
 * Runs the playback clock of a source and works out its volume. Play, Stop and Pause only set
 * flags, the time and a play count; Update moves the clocks through Advance, which ends or wraps
 * the main clip and removes finished one-shots. The listener's static volumes and pause flag are
 * shared by all sources.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace fc {

float AudioListener::volume = 1.0f;
float AudioListener::musicVolume = 1.0f;
float AudioListener::effectsVolume = 1.0f;
bool AudioListener::pause = false;
bool AudioSettings::mute = false;

void AudioListener::Reset() {
    volume = 1.0f;
    pause = false;
    musicVolume = 1.0f;
    effectsVolume = 1.0f;
}

namespace {
// The bool exists so that Reset is registered during static initialisation.
const bool registered = Statics::OnReset([] { AudioListener::Reset(); });
}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    // Rises even when the source is already playing, so the mixer matches no old voice and starts
    // the clip afresh.
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    oneShots_.push_back({oneShot, volumeScale, 0.0f});
}

void AudioSource::setTime(float t) {
    // Without a clip the time becomes 0.
    const float len = clip ? clip->length() : 0.0f;
    time_ = Mathf::Clamp(t, 0.0f, len);
}

float AudioSource::EffectiveVolume() const {
    if (mute || AudioSettings::mute) return 0.0f;
    const float channelVolume =
        channel == AudioChannel::Music ? AudioListener::musicVolume : AudioListener::effectsVolume;
    // Each factor is clamped first, so the product stays in 0..1: 0.5, 0.8 and 0.5 give 0.2. A
    // one-shot's volumeScale is not included.
    return Mathf::Clamp01(volume) * Mathf::Clamp01(AudioListener::volume) * Mathf::Clamp01(channelVolume);
}

void AudioSource::Advance(float dt) {
    if (AudioListener::pause || dt <= 0.0f) return;
    if (isPlaying()) {
        const float len = clip->length();
        time_ += dt * std::fabs(pitch);
        if (time_ >= len) {
            if (loop && len > 0.0f) {
                // Keeps the overshoot so the loop stays in step: a 2 s clip at 1.95 s advanced by
                // 0.1 s lands on 0.05 s. A clip of zero length takes the other branch and stops.
                time_ = std::fmod(time_, len);
            } else {
                playing_ = false;
                time_ = 0.0f;
            }
        }
    }
    // Outside the isPlaying test, so one-shots run on while the main clip is paused or stopped;
    // they share the source's pitch.
    for (OneShot& s : oneShots_) s.time += dt * std::fabs(pitch);
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    oneShots_.clear();
}

// Sound runs on real time: a paused game (time scale 0) still finishes its clicks.
void AudioSource::Update() {
    Advance(Time::unscaledDeltaTime());
}

// The object's lifetime is scaled by the time scale at the call: at a steady 0.5, a 2 s clip gets
// 1 scaled second, which lasts 2 real ones.
void AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, Vector3 position, float volume) {
    if (!clip) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().setPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = 1.0f;
    source->Play();
    // Destroy counts scaled time; allow for slow motion but never wait forever.
    Destroy(go, clip->length() * std::max(Time::timeScale(), 0.01f));
}

}  // namespace fc
