#pragma once
// A bot spawner placed in the level: it spawns its `bot` template within a
// square of half side `radius` around itself, turned any way about the
// vertical, while the combat controller's live-bot count is under its limit.
// With makeNewBots it tries every botTimeDelay seconds; without, once when it
// starts. A spawner at the limit spawns nothing and tries again next time.
//
// botIsBosMorvek (bot_is_bos_morvek.h) spawns a boss the same way, once, on
// the last wave and regardless of the limit.
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class GameController;

class BotAdder : public fc::Component {
public:
    float radius = 0.0f;
    float botTimeDelay = 0.0f;
    fc::Prefab bot;
    bool makeNewBots = false;
    float _t = 0.0f;
    fc::Ref<GameController> gm;

    void MakeBot();

    void Start() override;
    void Update() override;
};

namespace combat {
// Spawns a copy of the template at a random point of the square of half side radius about centre,
// turned about the vertical by a whole number of degrees from 0 to 359.
fc::GameObject* SpawnInSquare(const fc::Prefab& bot, const fc::Transform& centre, float radius);
// The combat controller on the object named "GameController", or null.
GameController* SceneGameController();
}  // namespace combat

}  // namespace firecity
