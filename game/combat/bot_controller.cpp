/*
 * Runs a bot as a two-state machine: Update measures the distance to Target() and hands the frame
 * to Chase or Shoot, which switch `state` between them. Awake enters the bot in the controller's
 * count, and counted_ lets UncountOnce take it out a single time, whether Death, the removal at
 * long range or OnDestroy comes first. Death passes its dead_ guard once, pays out through
 * DeathAction and may leave a ragdoll.
 */
#include "game/combat/bot_controller.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "game/combat/combat_world.h"
#include "game/combat/game_controller.h"
#include "game/combat/material_changer.h"
#include "game/combat/player_controller.h"
#include "game/combat/weapon_controller.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"

namespace firecity {

using fc::Vector3;

namespace {

// Bots share the global frame counter, so they act on the same frames and their pace follows the
// frame rate: every 3rd frame is 20 times a second at 60 frames per second.
bool Every(int frames) {
    return fc::Time::frameCount() % frames == 0;
}

// What a shot from the holder's current slot looks like on the two animators.
struct ShotPose {
    int body;
    std::string_view trigger;
    bool bodyShoots;
    int weapon;  // 0: the weapon animator is left alone
};
// Indexed by the holder's currentWeaponId, so the row order must match its slots. Slot 2, for
// example, pulls the grenade trigger and sets pose 9 on both animators.
constexpr ShotPose kShotPoses[] = {
    {1, BotController::kShootTrigger, false, 1},
    {2, BotController::kShootTrigger, true, 0},
    {9, BotController::kGrenadeTrigger, false, 9},
    {4, BotController::kShootTrigger, false, 4},
};
constexpr int kBossShotPose = 8;

// The object a vehicle's collider belongs to: a solid collider stands for its body; a trigger only for
// itself, so a car's sensors and spawner spheres kill nobody.
bool IsVehicle(const fc::GameObject& go, bool& playerVehicle) {
    playerVehicle = go.CompareTag(Tags::car);
    return playerVehicle || go.name() == Names::TrafficCar || go.name() == Names::Collider;
}

bool TouchedByVehicle(fc::Collider& other, bool& playerVehicle) {
    if (IsVehicle(other.gameObject(), playerVehicle)) return true;
    if (other.isTrigger) return false;
    // A solid collider may sit on a part with another name or tag, so the object carrying its
    // rigidbody is tested too.
    if (const fc::Rigidbody* body = other.attachedRigidbody()) return IsVehicle(body->gameObject(), playerVehicle);
    return false;
}

}  // namespace

GameController* BotController::Controller() const {
    return gm_.get();
}

fc::Transform* BotController::Target() const {
    if (player) return player.get();
    // The body is hidden while the player drives, and searches miss hidden objects; the combat controller
    // holds it all the same.
    if (const GameController* gc = Controller(); gc != nullptr && gc->player) return gc->player.get();
    return nullptr;
}

void BotController::Awake() {
    // Counted as it is made, not a frame later when it starts: spawners firing in the same frame
    // see each other's cops and keep to the limit.
    if (fc::GameObject* g = fc::GameObject::Find(Names::GameController)) gm_ = g->GetComponent<GameController>();
    // Without a controller counted_ stays false, so the bot will not later subtract a place it
    // never took.
    if (GameController* gc = Controller()) {
        gc->botNum += 1;
        counted_ = true;
    }
}

void BotController::Start() {
    if (meshObj && !Shaders.empty())
        meshObj->setMaterial(Shaders[static_cast<size_t>(fc::Random::Range(0, static_cast<int>(Shaders.size())))]);
    cc = fc::FindObjectOfType<Control>();
    if (fc::GameObject* body = fc::GameObject::Find(Names::FPSController)) player = &body->transform();
    agent = GetComponent<fc::NavMeshAgent>();
    p_dv = Vector3::zero();
    state = kChase;
    // The upper bound is excluded, so this is 0 to 3: the bot's own weapon slot, used both for the
    // mesh it carries and for ChangeWeaponTo.
    a = fc::Random::Range(0, 4);
}

void BotController::Update() {
    if (!isActive) return;
    if (animator) {
        fc::Transform& model = animator->transform();
        // Holds the model over the bot's object by clearing sideways drift; its height is kept.
        model.setLocalPosition({0, model.localPosition().y, 0});
    }
    fc::Transform* target = Target();
    if (target == nullptr) return;
    const float distance = Vector3::Distance(transform().position(), target->position());
    // Chase can set kShoot, and Shoot then runs in the same frame; the way back to chasing takes
    // effect on the next frame.
    if (state == kChase) Chase(*target, distance);
    if (state == kShoot) Shoot(*target);

    if (!isBos && !removed_ && Every(kDespawnEvery)) {
        const bool offMesh = agent && !agent->isOnNavMesh();
        if (distance > kDespawnRange || offMesh) {
            removed_ = true;
            // Gives the place back right away; OnDestroy then finds counted_ cleared and does
            // nothing.
            UncountOnce();
            fc::Destroy(gameObject());
        }
    }
}

void BotController::Chase(fc::Transform& target, float distance) {
    if (weapons) weapons->ChangeWeaponToZERO();
    ShowCarried(true);
    if (animator) {
        animator->SetInteger(kWeaponType, 0);
        animator->SetFloat(kSpeed, kWalkSpeed);
        animator->SetBool(kShootFlag, false);
    }
    if (animatorW) {
        animatorW->SetInteger(kWeaponType, 0);
        animatorW->SetBool(kShootFlag, false);
    }
    if (animator) animator->Play(kWalking);
    // The offset p_dv makes bots head for different points about the player rather than one spot.
    // A destination can only be set on an enabled agent that stands on the mesh.
    if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) agent->SetDestination(target.position() + p_dv);

    if (distance < kSightRange) {
        if (Every(kSightEvery)) {
            FaceFlat(target.position());
            if (Sees(target)) state = kShoot;
        }
        // At this range no line of sight is needed, so a bot 8 m away starts shooting even through
        // a wall.
        if (distance < kCloseRange) state = kShoot;
    }
    if (Every(kWanderEvery))
        p_dv = {kWander * fc::Random::Range(-1.0f, 1.0f), 0, kWander * fc::Random::Range(-1.0f, 1.0f)};
}

void BotController::Shoot(fc::Transform& target) {
    if (animator) animator->SetFloat(kSpeed, 0);
    // The agent stays stopped until the return to chasing below calls Resume, so a new way out of
    // this state must do the same.
    if (agent) agent->Stop();
    if (!Every(kShootEvery)) return;
    FaceFlat(target.position());
    // One of the five values 0 to 4 fires: at 60 frames per second, 20 attempts a second give
    // about 4 shots.
    if (fc::Random::Range(0, 5) == 1) {
        if (weapons) {
            // Moves the aim point up to half a metre on each axis, so shots scatter about the
            // chest.
            const Vector3 jitter{fc::Random::Range(-0.5f, 0.5f), fc::Random::Range(-0.5f, 0.5f),
                                 fc::Random::Range(-0.5f, 0.5f)};
            weapons->ArtTo(target.position() + Vector3{0, kChestHeight, 0} + jitter);
            weapons->Fire();
        }
        // The carried mesh is hidden from the first shot on; Chase shows it again.
        ShowCarried(false);
        if (isBos) {
            if (weapons) weapons->ChangeWeaponTo(0);
            if (animator) {
                animator->SetInteger(kWeaponType, kBossShotPose);
                animator->SetTrigger(kShootTrigger);
                animator->SetBool(kShootFlag, true);
            }
        } else {
            const int slot = weapons ? weapons->currentWeaponId : 0;
            // Guards the table: a slot outside its four rows still fires but sets no pose.
            if (slot >= 0 && slot < static_cast<int>(std::size(kShotPoses))) {
                const ShotPose& pose = kShotPoses[slot];
                if (animator) {
                    animator->SetInteger(kWeaponType, pose.body);
                    animator->SetTrigger(pose.trigger);
                    if (pose.bodyShoots) animator->SetBool(kShootFlag, true);
                }
                if (animatorW && pose.weapon != 0) {
                    animatorW->SetInteger(kWeaponType, pose.weapon);
                    animatorW->SetBool(kShootFlag, true);
                }
            }
            // Switching after Fire means the first shot following a chase uses the slot the chase
            // left; later ones use the bot's own slot `a`.
            if (weapons) weapons->ChangeWeaponTo(a);
        }
    }
    // Rolled on each attempt whether or not it fired: one in 30 attempts is about 90 frames, or
    // 1.5 seconds at 60 frames per second, of shooting on average.
    if (fc::Random::Range(0, 30) == 1) {
        if (animator) animator->SetFloat(kSpeed, kWalkSpeed);
        state = kChase;
        if (agent) agent->Resume();
    }
}

void BotController::FaceFlat(Vector3 point) {
    Vector3 to = point - transform().position();
    to.y = 0;
    // Closer than 1 mm on the ground plane there is no usable direction, so the old facing is
    // kept.
    if (to.sqrMagnitude() < 1e-6f) return;
    transform().setRotation(fc::Quaternion::LookRotation(to));
}

// A ray from the bot's eyes toward the player's chest: the bot sees the player when the first thing
// it meets, past the bot's own colliders, is the player.
bool BotController::Sees(const fc::Transform& target) const {
    const Vector3 from = transform().position() + Vector3{0, kEyeHeight, 0};
    const Vector3 to = target.position() + Vector3{0, kChestHeight, 0};
    const Vector3 direction = to - from;
    if (direction.sqrMagnitude() < 1e-6f) return true;
    std::vector<fc::RaycastHit> hits = fc::Physics::RaycastAll(from, direction.normalized());
    // The loop judges the first hit that is not the bot's own, so hits must run from near to far.
    // With its own gun at 0.3 m, a wall at 12 m and the player at 20 m, the wall decides and the
    // answer is false.
    std::sort(hits.begin(), hits.end(),
              [](const fc::RaycastHit& l, const fc::RaycastHit& r) { return l.distance < r.distance; });
    for (const fc::RaycastHit& hit : hits) {
        if (hit.gameObject == nullptr) continue;
        if (hit.gameObject->transform().IsChildOf(&transform())) continue;
        return hit.gameObject->CompareTag(Tags::Player);
    }
    return false;
}

// A boss carries mesh 0, others mesh `a`. A short list or an empty entry is skipped, and SetActive
// is called only on a change because Chase asks for this each frame.
void BotController::ShowCarried(bool on) const {
    const size_t index = isBos ? 0 : static_cast<size_t>(std::max(a, 0));
    if (index < weaponsMesh.size() && weaponsMesh[index] && weaponsMesh[index]->activeSelf() != on)
        weaponsMesh[index]->SetActive(on);
}

void BotController::OnTriggerEnter(fc::Collider& other) {
    if (!isActive) return;
    bool playerVehicle = false;
    if (!TouchedByVehicle(other, playerVehicle)) return;
    // Must be set before Death, which reads it to leave out the ragdoll.
    runOver_ = true;
    Death();
    // Traffic cars kill bots as well, but only a vehicle tagged as the player's raises aggression.
    if (playerVehicle) combat::RaiseAggression();
}

void BotController::UncountOnce() {
    if (!counted_) return;
    counted_ = false;
    if (GameController* gc = Controller()) gc->botNum -= 1;
}

void BotController::Death() {
    if (dead_) return;
    dead_ = true;
    const Vector3 at = transform().position();
    // Values 2, 3 and 4 of 0 to 4 play the sound, so three deaths in five are heard.
    if (fc::Random::Range(0, 5) >= 2) {
        if (sndDeath) fc::Instantiate(sndDeath, at, fc::Quaternion::identity());
        fc::Debug::LogError(kDeathLog);
    }
    UncountOnce();
    // Stops Update and makes later vehicle touches return early.
    isActive = false;
    // This already calls Destroy on the bot, while the lines below still use its animator, agent
    // and skin; they rely on the object lasting beyond that call.
    DeathAction();
    if (animator) animator->SetBool(kDeathFlag, true);
    if (agent && agent->isActiveAndEnabled()) agent->Stop();
    if (BotRagDoll && !runOver_) {
        const float x = fc::Random::Range(-5.0f, 5.0f);
        const float z = fc::Random::Range(-5.0f, 5.0f);
        fc::GameObject* body = fc::Instantiate(BotRagDoll, at, fc::Quaternion::Euler(x, 180, z));
        // The body on the ground wears the skin of the one that fell.
        if (body != nullptr && meshObj) {
            if (auto* skin = body->GetComponent<MaterialChanger>()) skin->ChandeMaterial(meshObj->sharedMaterial());
        }
    }
}

// Pays on each call, having no guard of its own; dead_ in Death keeps it to once per bot. The
// controller's character is preferred, with combat::PlayerCharacter() as the fallback; with
// neither, the drops still appear but nobody is paid.
void BotController::DeathAction() {
    PlayerController* character = nullptr;
    if (const GameController* gc = Controller(); gc != nullptr && gc->playerController)
        character = gc->playerController.get();
    if (character == nullptr) character = combat::PlayerCharacter();
    if (character != nullptr) {
        character->mission_Kills += 1;
        if (isBos) character->boss_kill += 1.0f;
    }
    const Vector3 drop = transform().position() + Vector3{0, 0.5f, 0};
    if (fc::Random::Range(0, 10) == 1) {
        if (const fc::Prefab medkit = fc::Resources::Load(Assets::Medkit))
            fc::Instantiate(medkit, drop, fc::Quaternion::identity());
    }
    if (const fc::Prefab coin = fc::Resources::Load(Assets::Coin))
        fc::Instantiate(coin, drop, fc::Quaternion::identity());
    if (character != nullptr) {
        const GameController* gc = Controller();
        const int level = gc != nullptr ? gc->currentLevel : 0;
        // A boss pays 30 to 34 times the level, so 60 to 68 at level 2 and nothing at level 0;
        // other bots pay 10 to 49.
        character->money += isBos ? fc::Random::Range(30, 35) * level : fc::Random::Range(10, 50);
        character->UpdateScore();
    }
    fc::Debug::LogWarning("kill bot");
    fc::Debug::LogWarning("delete bot");
    removed_ = true;
    fc::Destroy(gameObject());
}

void BotController::OnDestroy() {
    // Removed by anything else (a met goal clears every bot): the count gives its place back.
    UncountOnce();
}

}  // namespace firecity
