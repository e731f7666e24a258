/*
 * Writes the value again on every Update, so a change to it reaches the animator on the next one.
 */
#include "tools/test_anim.h"

#include "engine/anim/animator.h"

namespace firecity {

void TestAnim::Update() {
    if (fc::Animator* a = animator.get()) a->SetInteger("switch", value);
}

}  // namespace firecity
