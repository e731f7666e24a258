#pragma once
// An enemy bot (a cop): it chases the player over the navigation mesh, stops
// and shoots when it sees the player within 40 m or comes within 10 m, and at
// its death pays the player, leaves a coin (sometimes a health pack) and a
// ragdoll wearing its skin (not when a vehicle ran it over: a body made inside
// a moving hull would be flung out of it and shove the vehicle). Beside it on the bot's object: its Player (health,
// isBot set; isBos for a boss), a WeaponController with four slots, a
// NavMeshAgent, a trigger (a vehicle touching it kills it) and the two
// animators, body and weapon, with the parameters named below.
//
// The frame counter paces it: sight every 10th frame, a shot attempt (one in
// five) every 3rd frame while shooting, a new chase offset every 80th frame,
// and every 30th frame a bot that is no boss and stands more than 70 m from
// the player (or off the mesh) is removed. The live-bot count of the combat
// controller rises once when the bot is made (so spawners acting in the same
// frame see it) and falls once when it dies, is removed, or is destroyed by
// anything else (a met kill goal).
//
//   bot->weapons = holder;  bot->weaponsMesh = {pistol, rifle, launcher, gun};
//   bot->animator = bodyAnimator;  bot->animatorW = weaponAnimator;
//   bot->BotRagDoll = ragdoll;  bot->sndDeath = deathSound;  bot->Shaders = skins;
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "game/combat/combat_links.h"

namespace fc {
class Animator;
class Collider;
class NavMeshAgent;
class SkinnedMeshRenderer;
}  // namespace fc

namespace firecity {

class Control;
class GameController;
class WeaponController;

class BotController : public fc::Component, public BotBrain {
public:
    fc::Ref<fc::Transform> player;
    fc::Vector3 p_dv;
    fc::Ref<fc::NavMeshAgent> agent;
    bool isActive = true;
    int state = 0;  // 0 chase, 1 shoot
    fc::Ref<WeaponController> weapons;
    std::vector<fc::Ref<fc::GameObject>> weaponsMesh;
    fc::Ref<fc::Animator> animator;
    fc::Ref<fc::Animator> animatorW;
    fc::Prefab BotRagDoll;
    fc::Prefab sndDeath;
    fc::Ref<Control> cc;
    std::vector<fc::MaterialPtr> Shaders;
    fc::Ref<fc::SkinnedMeshRenderer> meshObj;
    int a = 0;
    bool isBos = false;

    static constexpr int kChase = 0;
    static constexpr int kShoot = 1;
    static constexpr float kSightRange = 40.0f;
    static constexpr float kCloseRange = 10.0f;
    static constexpr float kDespawnRange = 70.0f;
    static constexpr int kSightEvery = 10;
    static constexpr int kShootEvery = 3;
    static constexpr int kDespawnEvery = 30;
    static constexpr int kWanderEvery = 80;
    static constexpr float kWander = 3.0f;     // the chase aims this far about the player, each way
    static constexpr float kWalkSpeed = 0.6f;  // "Speed_f" while chasing
    // The player's body stands on its feet: the bot looks and aims at the chest.
    static constexpr float kChestHeight = 1.1f;
    // The bot's eyes, where its line of sight starts.
    static constexpr float kEyeHeight = 1.5f;

    // The animator parameters and the state the bot's animation assets answer to.
    static constexpr std::string_view kWeaponType = "WeaponType_int";
    static constexpr std::string_view kSpeed = "Speed_f";
    static constexpr std::string_view kShootFlag = "Shoot_b";
    static constexpr std::string_view kDeathFlag = "Death_b";
    static constexpr std::string_view kShootTrigger = "shoot";
    static constexpr std::string_view kGrenadeTrigger = "grenade";
    static constexpr std::string_view kWalking = "Walking";
    static constexpr std::string_view kDeathLog = "ddddddddiiiiiiiiiiiiiiiieeee";

    // Called by the bot's Player when its health runs out, and by a vehicle's touch.
    void Death() override;
    void DeathAction();
    void Resume() {}

    bool botActive() const override { return isActive; }
    void setBotActive(bool on) override { isActive = on; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(fc::Collider& other) override;
    void OnDestroy() override;

private:
    GameController* Controller() const;
    fc::Transform* Target() const;
    void Chase(fc::Transform& target, float distance);
    void Shoot(fc::Transform& target);
    void FaceFlat(fc::Vector3 point);
    bool Sees(const fc::Transform& target) const;
    void ShowCarried(bool on) const;
    void UncountOnce();

    fc::Ref<GameController> gm_;
    bool counted_ = false;  // this bot is in the live-bot count
    bool dead_ = false;
    bool removed_ = false;
    bool runOver_ = false;
};

}  // namespace firecity
