#pragma once
// The boss spawner: on the first frame the combat controller's wave number
// equals its last wave (waveNumber == waveMAX) it spawns its `bot` template
// once within the square of half side `radius`, whatever the live-bot limit,
// and clears makeNewBots. botTimeDelay and _t are kept for the scene and not
// used.
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class GameController;

class botIsBosMorvek : public fc::Component {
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

}  // namespace firecity
