#pragma once
// The game scene "GameMenu": the chosen location, the fire engine with its
// cameras, the HUD with its buttons and panels, and the driving controller
// wired to all of it. Assembled from one piece per subsystem (context.h).

namespace firecity::content {

void BuildGameScene();

}  // namespace firecity::content
