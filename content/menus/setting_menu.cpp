// The "SettingMenu" scene.
#include "content/menus/menus.h"

namespace firecity::content {

void BuildSettingMenu() {
    BuildStandInMenu("WORKSHOP", "The workshop opens soon.");
}

}  // namespace firecity::content
