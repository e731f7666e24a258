/*
 * Spawns through SpawnInSquare directly, without BotAdder's limit check.
 */
#include "game/combat/bot_is_bos_morvek.h"

#include "game/combat/combat_world.h"
#include "game/combat/game_controller.h"

namespace firecity {

void botIsBosMorvek::Start() {
    gm = combat::SceneGameController();
}

void botIsBosMorvek::Update() {
    if (!makeNewBots || !gm || gm->waveNumber != gm->waveMAX) return;
    MakeBot();
    // Cleared whatever SpawnInSquare returned, so a spawner without a template does not try again.
    makeNewBots = false;
}

void botIsBosMorvek::MakeBot() {
    SpawnInSquare();
}

}  // namespace firecity
