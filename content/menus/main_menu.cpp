// The "MainMenu" scene.
#include "content/menus/menus.h"

namespace firecity::content {

void BuildMainMenu() {
    BuildStandInMenu("FIRE CITY", "Fires are burning all over town.");
}

}  // namespace firecity::content
