#include "game/combat/game_controller.h"

namespace firecity {

void GameController::MakeBot() {}

}  // namespace firecity
