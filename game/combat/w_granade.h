#pragma once
// A thrown grenade: it explodes after `delay` seconds, or on its first
// contact when isBullet. The explosion spawns postEffect and explSnd and hurts
// what is within `radius` by (radius - distance) x energy: for the player's
// grenades (byPlayer) bots, barrels, traffic cars and the player's vehicles;
// for a bot's the player on foot (a quarter as hard) and the player's vehicles.
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class GameController;
class PlayerController;

class WGranade : public fc::Component {
public:
    fc::Prefab postEffect;
    fc::Prefab explSnd;
    float delay = 0.0f;
    float radius = 0.0f;
    float energy = 0.0f;
    bool isBullet = false;
    bool byPlayer = false;
    fc::Ref<PlayerController> player;
    fc::Ref<GameController> gm;

    static constexpr int kBotGrenadeCarDamage = 10;

    void Explossion();
    bool exploded() const { return exploded_; }

    void Start() override;
    void OnCollisionEnter(fc::Collision& collision) override;

private:
    fc::RoutineTask Fuse();
    bool exploded_ = false;
};

}  // namespace firecity
