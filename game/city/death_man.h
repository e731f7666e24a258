#pragma once
// A pedestrian's death. It dies when a traffic car ("Car_player1") or
// anything tagged "collider" touches its trigger, when the player's vehicle
// (tagged "car") does, which costs the player five points, or when its health
// falls below zero. Dying leaves a blood splash ("Blood_woman" or
// "Blood_man") 0.8 above its feet and a ragdoll wearing its skin, frees its
// spawner slot and removes the pedestrian. It dies once: contacts after the
// first death do nothing.
//
// Order within a frame: Death_man's health test must run before the
// pedestrian's Player step, which sets a health below zero to exactly zero.
// Components update in the order they were added, so a pedestrian is built
// with its Death_man before its Player; Start logs an error when it is not.
//
//   auto* death = walker.AddComponent<Death_man>();   // first
//   walker.AddComponent<Player>()->isBot = true;       // then its health
//   death->ai_Man = ai; death->man = &walker; death->BotRagDoll = fc::Resources::Load(Assets::ManRagdoll);
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class Ai_Man;
class Control;
class Player;

class Death_man : public fc::Component {
public:
    fc::Ref<Ai_Man> ai_Man;
    fc::Ref<fc::GameObject> man;  // the pedestrian's root, removed at death
    bool woman = false;
    fc::Prefab BotRagDoll;  // wears the pedestrian's skin through its MaterialChanger
    fc::Ref<fc::SkinnedMeshRenderer> meshObj;
    fc::Ref<Player> player;
    fc::Ref<Control> cc;

    static constexpr int kRunOverPenalty = -5;
    static constexpr float kBloodRise = 0.8f;
    static constexpr float kRagdollTilt = 5.0f;  // degrees either way about x and z

    // The death action; a second call does nothing.
    void Die();
    bool dead() const { return dead_; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fc::Collider& other) override;

private:
    bool dead_ = false;
};

}  // namespace firecity
