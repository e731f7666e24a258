/*
 * Creates one copy of the prefab when the component awakes.
 */
#include "game/flow/init.h"

namespace firecity {

void init::Awake() {
    fc::Instantiate(prefab);
}

}  // namespace firecity
