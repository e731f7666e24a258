#include "content/vehicle_mode/game1.h"

#include "content/menus/menus.h"

namespace firecity::content {

void BuildGame1() {
    BuildStandInMenu("FIRE CITY", "This part of town is closed for now.");
}

}  // namespace firecity::content
