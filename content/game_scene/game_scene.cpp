#include "content/game_scene/game_scene.h"

#include "content/game_scene/context.h"

namespace firecity::content {

void BuildGameScene() {
    GameSceneContext scene;
    BuildControlPiece(scene);
    BuildFireEnginePiece(scene);
    BuildHudPiece(scene);
    BuildPanelsPiece(scene);
    BuildOnFootPiece(scene);
    BuildCombatPiece(scene);
    BuildEnemiesPiece(scene);
    BuildPopulationPiece(scene);
    BuildMissionsPiece(scene);
    BuildPedestriansPiece(scene);
    // The location last: its content points at the HUD and moves the engine to its start.
    BuildLocationPiece(scene);
}

}  // namespace firecity::content
