// The "Menu2" scene.
#include "content/menus/menus.h"

namespace firecity::content {

void BuildMenu2() {
    BuildStandInMenu("FIRE CITY", "This part of town is closed for now.");
}

}  // namespace firecity::content
