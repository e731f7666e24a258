/*
 * Counts physics steps from Start and destroys its object on step 101.
 */
#include "game/city/del.h"

#include "engine/scene/world.h"

namespace firecity {

void Del::Start() {
    t = 0;
}

void Del::FixedUpdate() {
    t += 1;
    if (t == kLifeSteps) fc::Destroy(gameObject());
}

}  // namespace firecity
