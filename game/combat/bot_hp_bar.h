#pragma once
// The health bar over a bot: a red bar that shrinks toward its left end as
// the bot's health falls from what it had when the bar started, and a white
// bar filling the rest, both turned to face the camera. It works only while
// its renderer is on screen.
//
// Fields left empty are found when it starts: `bot` the Player among its
// parents, `camTrf` the main camera, `rend` a renderer among its children.
// It reads the starting health after the bot's Player has set it, whichever
// of the two starts first. Scale redBar and whiteBar about their own ends:
// redBar's pivot at the bar's left end, whiteBar's at its right end.
#include "engine/scene/component.h"

namespace fc {
class Renderer;
}

namespace firecity {

class Player;

class BotHPBar : public fc::Component {
public:
    fc::Ref<Player> bot;
    fc::Ref<fc::Transform> camTrf;
    fc::Ref<fc::Renderer> rend;
    fc::Ref<fc::Transform> redBar;
    fc::Ref<fc::Transform> whiteBar;
    float percentage = 1.0f;
    int starthealth = 0;

    void Start() override;
    void Update() override;
};

}  // namespace firecity
