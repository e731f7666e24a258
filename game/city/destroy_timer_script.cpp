/*
 * Adds up scaled frame time and destroys its object once destroyAfter is reached.
 */
#include "game/city/destroy_timer_script.h"

#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace firecity {

void DestroyTimerScript::Update() {
    timer += fc::Time::deltaTime();
    if (timer >= destroyAfter) fc::Destroy(gameObject());
}

}  // namespace firecity
