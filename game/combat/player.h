#pragma once
// The health of everything that can be shot or run over: the player's body,
// bots, barrels and pedestrians. Weapons and explosions lower `health`
// directly; this component notices a death and hands it to the player
// character (PlayerController on the same object) or to the bot's brain.
//
// Starting health, set when started: the player 2000, a bot 100, a boss
// 600 x the combat controller's current level. Anything that is not the
// player's body (a barrel, a pedestrian) is marked isBot.
#include "engine/scene/component.h"

namespace firecity {

class Player : public fc::Component {
public:
    bool isBot = false;
    int health = 0;
    bool isBos = false;

    static constexpr int kPlayerHealth = 2000;
    static constexpr int kBotHealth = 100;
    static constexpr int kBossHealthPerLevel = 600;

    // Switches the player character (or the bot's brain) on or off; used by pause.
    void SetActive(bool on);

    // Sets the starting health once; Start calls it, and so may a component
    // that reads the health in its own Start (a barrel).
    void InitHealth();

    void Start() override;
    void Update() override;

private:
    bool healthSet_ = false;
};

}  // namespace firecity
