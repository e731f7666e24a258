#pragma once
// A sound emitter on an object. Headless runs keep only the playback clock,
// so game code sees sounds start and end as it would with a speaker; the
// desktop backend mixes every playing source and its one-shots.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

// Which of the listener's channel volumes a source plays under.
enum class AudioChannel { Effects, Music };

class AudioSource : public Component {
public:
    struct OneShot {
        AudioClipPtr clip;
        float volumeScale = 1.0f;
        float time = 0.0f;  // seconds into the clip
    };

    AudioSource() = default;
    explicit AudioSource(AudioClipPtr c) : clip(std::move(c)) {}

    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    AudioChannel channel = AudioChannel::Effects;
    float spatialBlend = 0.0f;  // 0 flat, 1 fully positioned in 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    int priority = 128;

    // Restarts the clip from the beginning. A disabled source warns and stays silent.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever else the source plays, without touching clip or time.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

    // The main clip only; a source with no clip never plays.
    bool isPlaying() const { return playing_ && !paused_ && clip != nullptr; }
    // Seconds into the main clip.
    float time() const { return time_; }
    void setTime(float t);
    // The one-shots still sounding, for the mixer.
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // Rises on every Play, so the mixer can tell a restart from a sound that goes on.
    unsigned playCount() const { return playCount_; }

    // The level the mixer should use now: volume, mute, the listener's volume and the global mute.
    float EffectiveVolume() const;

    // Advances the clocks by dt seconds of real time (Update does this each frame).
    void Advance(float dt);

    // Plays a clip once at a point from a temporary object that removes itself.
    static void PlayClipAtPoint(const AudioClipPtr& clip, Vector3 position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    unsigned playCount_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace fc
