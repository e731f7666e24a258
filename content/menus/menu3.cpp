// The "Menu3" scene.
#include "content/menus/menus.h"

namespace firecity::content {

void BuildMenu3() {
    BuildStandInMenu("FIRE CITY", "This part of town is closed for now.");
}

}  // namespace firecity::content
