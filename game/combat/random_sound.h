#pragma once
// A one-shot sound picked at random: when it starts it loads one of `sounds`
// (each equally likely) into `snd` and plays it once a second later. Used on
// things that sound once as they appear, such as a body hitting the ground.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

namespace firecity {

class RandomSound : public fc::Component {
public:
    fc::Ref<fc::AudioSource> snd;
    std::vector<fc::AudioClipPtr> sounds;

    // Picks the clip, waits a second, plays it. With no source or no clips it stays silent.
    fc::RoutineTask Play();

    void Start() override;
};

}  // namespace firecity
