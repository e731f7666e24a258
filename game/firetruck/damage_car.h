#pragma once
// A vehicle's health. Every object that touches the vehicle's trigger costs
// one point (ground, spawn points, spawners and pedestrians excepted); below
// 200 the vehicle smokes and burns ("fx_fire"); below 0 the player's vehicle
// explodes ("Explosion") and the game is over and played again. Driving into
// the water ("Water") sinks any vehicle that carries it at once: the explosion,
// the paused game and the game-over panel.
//
// Put it on the vehicle's root beside its Cameras identity and a trigger
// slightly larger than its hull. The player's vehicle also shows its health
// on the HUD's life bar (Control::life_bar).
#include <map>
#include <memory>
#include <string_view>

#include "engine/scene/component.h"

namespace fc {
class AudioClip;
class AudioSource;
}  // namespace fc

namespace firecity {

class Cameras;
class Control;

class Damage_car : public fc::Component {
public:
    int health = 500;
    fc::Ref<Control> control;
    fc::Ref<Cameras> cameras;
    std::shared_ptr<fc::AudioClip> hit;
    fc::Ref<fc::AudioSource> damage_audio;
    bool oneshot = false;

    static constexpr int kFullHealth = 500;
    static constexpr int kBurning = 200;
    // Objects whose touch never hurts: the ground, spawn points, spawners and pedestrians.
    static bool Harmless(std::string_view name);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fc::Collider& other) override;
    void OnTriggerExit(fc::Collider& other) override;

private:
    void GameOver() const;
    // Colliders touching the vehicle now, by id, with the number of its own
    // colliders each touches: the hull and the trigger meeting the same object
    // are one contact, not two.
    std::map<int, int> touching_;
};

// A vehicle's damage skin: a trigger on a child (on a layer ray casts look past) that passes
// what touches it on to the vehicle's health.
class DamageSkin : public fc::Component {
public:
    fc::Ref<Damage_car> owner;
    void OnTriggerEnter(fc::Collider& other) override {
        if (owner) owner->OnTriggerEnter(other);
    }
    void OnTriggerExit(fc::Collider& other) override {
        if (owner) owner->OnTriggerExit(other);
    }
};

}  // namespace firecity
