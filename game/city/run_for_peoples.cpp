/*
 * Replays the kRun state each frame on the object's animator, if present.
 */
#include "game/city/run_for_peoples.h"

#include "engine/anim/animator.h"

namespace firecity {

void RunForPeoples::Update() {
    if (auto* animator = GetComponent<fc::Animator>()) animator->Play(kRun);
}

}  // namespace firecity
