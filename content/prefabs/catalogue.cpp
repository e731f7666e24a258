#include "content/prefabs/catalogue.h"

#include "content/prefabs/effects.h"
#include "content/prefabs/pickups.h"

namespace firecity::content {

void RegisterPrefabs() {
    RegisterPickups();
    RegisterEffects();
}

}  // namespace firecity::content
