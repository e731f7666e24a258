/*
 * Runs the eight family registration functions one after another. It keeps no state and returns
 * nothing, so a second call simply runs them all again.
 */
#include "content/prefabs/catalogue.h"

#include "content/prefabs/effects.h"
#include "content/prefabs/pedestrians.h"
#include "content/prefabs/people.h"
#include "content/prefabs/pickups.h"
#include "content/prefabs/police.h"
#include "content/prefabs/props.h"
#include "content/prefabs/vehicles.h"
#include "content/prefabs/weapons.h"

namespace firecity::content {

void RegisterPrefabs() {
    RegisterPickups();
    RegisterEffects();
    RegisterWeapons();
    RegisterVehicles();
    RegisterPeople();
    RegisterProps();
    RegisterPolice();
    RegisterPedestrians();
}

}  // namespace firecity::content
