/*
 * Places bots around a spawner: BotAdder's Update counts `_t` down and calls MakeBot, which asks
 * the controller for room before SpawnInSquare makes the copy.
 */
#include "game/combat/bot_adder.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "game/combat/combat_world.h"
#include "game/combat/game_controller.h"

namespace firecity {

fc::GameObject* BotSpawner::SpawnInSquare() const {
    if (!bot) return nullptr;
    const float x = fc::Random::Range(-radius, radius);
    const float z = fc::Random::Range(-radius, radius);
    const auto yaw = static_cast<float>(fc::Random::Range(0, 360));
    return fc::Instantiate(bot, transform().position() + fc::Vector3{x, 0, z}, fc::Quaternion::Euler(0, yaw, 0));
}

void BotAdder::Start() {
    gm = combat::SceneGameController();
    // The single spawn needs gm, so the controller is looked up first; a repeating spawner waits
    // one full delay before its first bot.
    if (!makeNewBots)
        MakeBot();
    else
        _t = botTimeDelay;
}

void BotAdder::Update() {
    if (!makeNewBots) return;
    _t -= fc::Time::deltaTime();
    if (_t > 0) return;
    _t = botTimeDelay;
    MakeBot();
}

void BotAdder::MakeBot() {
    // With botMax 10, the tenth bot is made at botNum 9 and an eleventh is refused.
    if (!gm || gm->botNum >= gm->botMax) return;
    SpawnInSquare();
}

}  // namespace firecity
