#include "game/combat/random_sound.h"

#include "engine/core/random.h"

namespace firecity {

void RandomSound::Start() {
    StartCoroutine(Play());
}

fc::RoutineTask RandomSound::Play() {
    // An empty list has nothing to draw from: silence rather than a clip out of range.
    if (!snd || sounds.empty()) co_return;
    snd->clip = sounds[static_cast<size_t>(fc::Random::Range(0, static_cast<int>(sounds.size())))];
    co_await fc::WaitForSeconds{1.0f};
    if (snd) snd->Play();
}

}  // namespace firecity
