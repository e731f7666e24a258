/*
 * Health is a plain number that others lower; the next Update finds it at zero or below and passes
 * the death on, as long as the receiver is active.
 */
#include "game/combat/player.h"

#include "engine/scene/world.h"
#include "game/combat/combat_links.h"
#include "game/combat/game_controller.h"
#include "game/combat/player_controller.h"

namespace firecity {

void Player::SetActive(bool on) {
    if (!isBot) {
        if (auto* pc = GetComponent<PlayerController>()) pc->isActive = on;
        return;
    }
    if (auto* bot = GetComponent<BotBrain>()) bot->setBotActive(on);
}

void Player::InitHealth() {
    // A second call must not refill health already lost, as when Start follows an earlier call.
    if (healthSet_) return;
    healthSet_ = true;
    if (!isBot) {
        health = kPlayerHealth;
    } else if (isBos) {
        const GameController* gc = fc::FindObjectOfType<GameController>();
        health = kBossHealthPerLevel * (gc != nullptr ? gc->currentLevel : 0);
    } else {
        health = kBotHealth;
    }
}

void Player::Start() {
    InitHealth();
}

void Player::Update() {
    if (health > 0) return;
    health = 0;
    if (isBot) {
        if (auto* bot = GetComponent<BotBrain>(); bot != nullptr && bot->botActive()) bot->Death();
        return;
    }
    // PlayerController::Death clears isActive, which keeps the next frames from calling it again.
    if (auto* pc = GetComponent<PlayerController>(); pc != nullptr && pc->isActive) pc->Death();
}

}  // namespace firecity
