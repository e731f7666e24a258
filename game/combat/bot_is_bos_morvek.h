#pragma once
// The boss spawner: on the first frame the combat controller's wave number
// equals its last wave (waveNumber == waveMAX) it spawns its `bot` template
// once within the square of half side `radius`, whatever the live-bot limit,
// and clears makeNewBots. botTimeDelay and _t are kept for the scene and not
// used.
#include "game/combat/bot_adder.h"

namespace firecity {

class botIsBosMorvek : public BotSpawner {
public:
    void MakeBot() override;

    void Start() override;
    void Update() override;
};

}  // namespace firecity
