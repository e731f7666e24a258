#pragma once
// The combat controller. The combat side fills it in; for now it holds only
// what the driving controller's wanted-level step talks to.
#include "engine/scene/component.h"

namespace firecity {

class GameController : public fc::Component {
public:
    int botNum = 0;            // live bots: each bot raises it when it starts, lowers it when it goes
    float botAddDelay = 0.0f;  // seconds between bot requests, set by the wanted level
    int botMax = 0;            // live-bot cap, set by the wanted level

    // Spawns one bot around the player when the cap allows. Nothing to spawn yet.
    void MakeBot();
};

}  // namespace firecity
