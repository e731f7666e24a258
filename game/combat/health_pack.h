#pragma once
// A health pack on the ground: the player's body walking into its trigger
// takes it (the sound on "sndHealthPack", a green flash), gaining addH health
// up to 2000 at most, and the pack is gone. A bot's death sometimes leaves one
// ("_medkit").
#include "engine/scene/component.h"

namespace fc {
class Collider;
}

namespace firecity {

class HealthPack : public fc::Component {
public:
    int addH = 0;
    fc::Ref<fc::GameObject> player;

    static constexpr int kMaxHealth = 2000;

    void NearPlayer();

    void Start() override;
    void OnTriggerEnter(fc::Collider& other) override;

private:
    bool taken_ = false;
};

}  // namespace firecity
