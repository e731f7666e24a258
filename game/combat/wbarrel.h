#pragma once
// An explosive barrel (tag "barrel"). Its health lives in the Player beside
// it (marked isBot, so it starts at 100): below two thirds of the starting
// health the barrel shows its fire (fxfire), at 0 it explodes once, spawning
// postEffect and explSnd and hurting the player (also at the wheel) and every
// bot within radius by (radius - distance) x energy.
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class GameController;
class PlayerController;

class Wbarrel : public fc::Component {
public:
    fc::Prefab postEffect;
    fc::Prefab explSnd;
    float delay = 0.0f;
    float radius = 0.0f;
    float energy = 0.0f;
    bool isBullet = false;
    bool byPlayer = false;
    fc::Ref<fc::GameObject> fxfire;
    float health = 0.0f;
    float starthealth = 0.0f;
    fc::Ref<PlayerController> player;
    fc::Ref<GameController> gm;

    void Explossion();
    bool exploded() const { return exploded_; }

    void Start() override;
    void FixedUpdate() override;

private:
    bool exploded_ = false;
};

}  // namespace firecity
