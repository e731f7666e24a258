#pragma once
// Bot spawners placed in the level. Both spawn their `bot` template within a
// square of half side `radius` around themselves, turned any way about the
// vertical:
//
//   BotAdder        while the combat controller's live-bot count is under its
//                   limit. With makeNewBots it tries every botTimeDelay
//                   seconds; without, once when it starts. A spawner at the
//                   limit spawns nothing and tries again next time.
//   botIsBosMorvek  (bot_is_bos_morvek.h) a boss, once, on the last wave and
//                   regardless of the limit.
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class GameController;

// The fields every bot spawner is set up with, and its one spawn.
class BotSpawner : public fc::Component {
public:
    float radius = 0.0f;
    float botTimeDelay = 0.0f;
    fc::Prefab bot;
    bool makeNewBots = false;
    float _t = 0.0f;
    fc::Ref<GameController> gm;  // found by name when started

    virtual void MakeBot() = 0;

protected:
    // A copy of `bot` at a random point of the square, turned about the vertical by a whole number
    // of degrees from 0 to 359; null without a template.
    fc::GameObject* SpawnInSquare() const;
};

class BotAdder : public BotSpawner {
public:
    void MakeBot() override;

    void Start() override;
    void Update() override;
};

}  // namespace firecity
