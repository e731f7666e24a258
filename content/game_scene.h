#pragma once

namespace firecity::content {

// The game scene "GameMenu": the chosen location, the fire engine with its
// cameras, the HUD with its buttons and panels, and the driving controller
// wired to all of it.
void BuildGameScene();

}  // namespace firecity::content
