/*
 * Makes two one-time calls in Start and does no work per frame.
 */
#include "game/flow/on.h"

#include "engine/platform/screen.h"
#include "engine/scene/world.h"

namespace firecity {

void ON::Start() {
    fc::Screen::setSleepTimeout(fc::SleepTimeout::NeverSleep);
    fc::DontDestroyOnLoad(&gameObject());
}

}  // namespace firecity
