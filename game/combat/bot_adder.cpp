#include "game/combat/bot_adder.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "game/combat/game_controller.h"
#include "game/flow/object_names.h"

namespace firecity {

namespace combat {

fc::GameObject* SpawnInSquare(const fc::Prefab& bot, const fc::Transform& centre, float radius) {
    if (!bot) return nullptr;
    const float x = fc::Random::Range(-radius, radius);
    const float z = fc::Random::Range(-radius, radius);
    const auto yaw = static_cast<float>(fc::Random::Range(0, 360));
    return fc::Instantiate(bot, centre.position() + fc::Vector3{x, 0, z}, fc::Quaternion::Euler(0, yaw, 0));
}

GameController* SceneGameController() {
    fc::GameObject* go = fc::GameObject::Find(Names::GameController);
    return go != nullptr ? go->GetComponent<GameController>() : nullptr;
}

}  // namespace combat

void BotAdder::Start() {
    gm = combat::SceneGameController();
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
    if (!gm || gm->botNum >= gm->botMax) return;
    combat::SpawnInSquare(bot, transform(), radius);
}

}  // namespace firecity
