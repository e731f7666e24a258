#include "content/prefabs/police.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/build_kit.h"
#include "content/names.h"
#include "content/sounds.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/kits/ragdoll.h"
#include "engine/nav/nav_area.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/combat/bot_controller.h"
#include "game/combat/bot_hp_bar.h"
#include "game/combat/health_pack.h"
#include "game/combat/material_changer.h"
#include "game/combat/player.h"
#include "game/combat/rotate.h"
#include "game/combat/w_granade.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"

namespace firecity::content {

using fc::AnimatorConditionMode;
using fc::AnimatorControllerParameterType;
using fc::Color;
using fc::PrimitiveType;
using fc::Vector3;

namespace {

// The states of the body animator, as the pose below shows them.
constexpr const char* kAim = "Aim";
constexpr const char* kShot = "Shoot";
constexpr const char* kThrow = "Grenade";
constexpr const char* kDown = "Death";
// And of the weapon animator: the gun held, or kicking while it fires.
constexpr const char* kHold = "Hold";
constexpr const char* kFiring = "Fire";

// How a cop looks: the boss is taller and broader, in black with red.
struct Look {
    float scale;
    std::array<Color, 3> uniforms;  // the skins: one is drawn for each cop
    Color trousers, cap, band, skin;
};
const Look kCop{1.0f,
                {{{0.09f, 0.13f, 0.34f, 1}, {0.06f, 0.09f, 0.24f, 1}, {0.14f, 0.19f, 0.4f, 1}}},
                {0.05f, 0.06f, 0.13f, 1},
                {0.04f, 0.05f, 0.12f, 1},
                {0.95f, 0.78f, 0.2f, 1},
                {0.88f, 0.7f, 0.55f, 1}};
const Look kBoss{1.3f,
                 {{{0.08f, 0.08f, 0.09f, 1}, {0.12f, 0.1f, 0.1f, 1}, {0.06f, 0.06f, 0.08f, 1}}},
                 {0.05f, 0.05f, 0.05f, 1},
                 {0.7f, 0.06f, 0.05f, 1},
                 {0.85f, 0.1f, 0.08f, 1},
                 {0.76f, 0.58f, 0.45f, 1}};
const Color kGunBlack{0.1f, 0.1f, 0.12f, 1};
const Color kGunMetal{0.4f, 0.41f, 0.45f, 1};
const Color kOlive{0.3f, 0.38f, 0.18f, 1};
const Color kFlash{1.0f, 0.85f, 0.3f, 1};

// A cop's weapons, slot by slot, and why they hit as they do. The player has 2000 health; a cop
// tries a shot on one frame in fifteen while it stands and shoots (a little under four tries a
// second), the shot delay holds it back further, and about half its shots miss. One cop in the open
// takes some ten minutes to bring the player down, the eight of a high wanted level two or three:
// a survival round is won by shooting back, taking cover and the health packs.
struct BotGun {
    int type;          // 1 ray, 2 grenade
    int energy;        // a hit takes energy/2 .. 2.25 x energy
    int magSize;       // shots before a reload
    float shootDelay;  // seconds between shots
    float reload;
    float spread;  // OFFSET
    int sound;     // which of the player's gun sounds it makes
};
constexpr std::array<BotGun, 4> kCopGuns{{
    {1, 3, 12, 0.8f, 2.0f, 0.04f, 0},   // pistol: 1 to 6 a hit
    {1, 4, 20, 1.0f, 2.5f, 0.03f, 2},   // rifle: 2 to 9, slower
    {2, 0, 3, 4.0f, 4.0f, 0.0f, 6},     // grenades: the shell's blast hurts, up to 15 at its heart
    {1, 2, 30, 0.25f, 3.0f, 0.08f, 3},  // machine gun: a stream of light hits
}};
// The boss's heavy machine gun, always its slot 0.
constexpr BotGun kBossGun{1, 6, 60, 0.2f, 3.0f, 0.06f, 5};
constexpr float kBotShellForce = 900.0f;  // 18 m/s forward: a lob that lands some 15-25 m off
constexpr float kBotShellLift = 400.0f;
// A cop's shell hurts the player by a quarter of its energy per metre inside its radius: up to 15
// at the heart of the blast, and it costs the player's vehicle its fixed 10.
constexpr float kBotShellRadius = 5.0f;
constexpr float kBotShellEnergy = 12.0f;
constexpr float kBotShellFuse = 3.0f;

// Plenty of spare magazines: a cop never runs dry in a fight.
constexpr int kBotMagazines = 1000;

// Poses the figure from the two animators: legs and arms swing while it walks, the right arm follows
// the aim of the weapon holder while it stands and shoots (with a kick for each shot), swings over
// for a grenade, and the arms wear the uniform the body was given.
class BotPose : public fc::Component {
public:
    fc::Ref<fc::Animator> body;
    fc::Ref<fc::Animator> weapon;
    fc::Ref<fc::Transform> aimArm;                // the weapon holder's arm
    std::array<fc::Ref<fc::Transform>, 4> limbs;  // left leg, right leg, left arm, right arm
    fc::Ref<fc::Renderer> uniform;                // the body's renderer, whose skin the arms copy
    std::vector<fc::Ref<fc::Renderer>> sleeves;

    void Update() override {
        if (uniform) {
            const fc::MaterialPtr skin = uniform->sharedMaterial();
            for (const auto& s : sleeves)
                if (s && s->sharedMaterial() != skin) s->setSharedMaterial(skin);
        }
        if (!body) return;
        const fc::AnimatorStateInfo state = body->GetCurrentAnimatorStateInfo(0);
        const bool walking = state.IsName(BotController::kWalking);
        phase_ += fc::Time::deltaTime() * 8.0f * body->GetFloat(BotController::kSpeed);
        const float swing = walking ? std::sin(phase_) * 32.0f : 0.0f;
        Set(0, {swing, 0, 0});
        Set(1, {-swing, 0, 0});
        if (walking) {
            Set(2, {-swing * 0.7f, 0, 0});
            Set(3, {swing * 0.7f, 0, 0});
            return;
        }
        // Standing: the left hand comes up to steady the gun.
        Set(2, {-70, 25, 0});
        if (!limbs[3]) return;
        if (state.IsName(kThrow)) {
            Set(3, {-160 + 150 * std::min(state.normalizedTime, 1.0f), 0, 0});
            return;
        }
        float kick = state.IsName(kShot) ? 14.0f * std::max(0.0f, 1.0f - state.normalizedTime) : 0.0f;
        if (weapon && weapon->GetCurrentAnimatorStateInfo(0).IsName(kFiring))
            kick += 4.0f * std::abs(std::sin(phase_ * 3.0f + fc::Time::time() * 40.0f));
        // The limb hangs along -y: turned -90 about x it points along the aim.
        const fc::Quaternion along = aimArm ? aimArm->rotation() : transform().rotation();
        limbs[3]->setRotation(along * fc::Quaternion::Euler(-90 - kick, 0, 0));
    }

private:
    void Set(size_t limb, Vector3 euler) {
        if (limbs[limb]) limbs[limb]->setLocalEulerAngles(euler);
    }
    float phase_ = 0.0f;
};

void BodyAnimator(fc::Animator& an) {
    using T = AnimatorControllerParameterType;
    an.AddParameter(std::string(BotController::kWeaponType), T::Int);
    an.AddParameter(std::string(BotController::kSpeed), T::Float);
    an.AddParameter(std::string(BotController::kShootFlag), T::Bool);
    an.AddParameter(std::string(BotController::kDeathFlag), T::Bool);
    an.AddParameter(std::string(BotController::kShootTrigger), T::Trigger);
    an.AddParameter(std::string(BotController::kGrenadeTrigger), T::Trigger);
    an.AddState(std::string(BotController::kWalking), 1.0f);
    an.AddState(kAim, 1.0f);
    an.AddState(kShot, 0.25f, false);
    an.AddState(kThrow, 0.6f, false);
    an.AddState(kDown, 1.0f, false);
    an.AddTransition(std::string(BotController::kWalking), kAim)
        .When(std::string(BotController::kSpeed), AnimatorConditionMode::Less, 0.1f);
    an.AddTransition("", kShot).When(std::string(BotController::kShootTrigger));
    an.AddTransition("", kThrow).When(std::string(BotController::kGrenadeTrigger));
    an.AddTransition(kShot, kAim).AfterExitTime();
    an.AddTransition(kThrow, kAim).AfterExitTime();
    an.AddTransition("", kDown).When(std::string(BotController::kDeathFlag)).canTransitionToSelf = false;
}

void WeaponAnimator(fc::Animator& an) {
    using T = AnimatorControllerParameterType;
    an.AddParameter(std::string(BotController::kWeaponType), T::Int);
    an.AddParameter(std::string(BotController::kShootFlag), T::Bool);
    an.AddState(kHold, 1.0f);
    an.AddState(kFiring, 0.2f);
    an.AddTransition(kHold, kFiring).When(std::string(BotController::kShootFlag));
    an.AddTransition(kFiring, kHold).When(std::string(BotController::kShootFlag), AnimatorConditionMode::IfNot);
}

// A gun model pointing along +z from the hand: pistol, rifle, grenade launcher, machine gun; 4 the
// boss's heavy gun. Returns its muzzle.
fc::GameObject* GunModel(int kind, fc::Transform& m) {
    switch (kind) {
        case 0:
            Shape(PrimitiveType::Cube, "slide", kGunMetal, m, {0, 0.03f, 0.08f}, {0.05f, 0.06f, 0.2f});
            Shape(PrimitiveType::Cube, "grip", kGunBlack, m, {0, -0.03f, 0}, {0.045f, 0.11f, 0.06f}, {-15, 0, 0});
            return Child("muzzle", m, {0, 0.03f, 0.2f});
        case 1:
            Shape(PrimitiveType::Cylinder, "barrel", kGunBlack, m, {0, 0.02f, 0.32f}, {0.03f, 0.28f, 0.03f},
                  {90, 0, 0});
            Shape(PrimitiveType::Cube, "stock", {0.45f, 0.28f, 0.12f, 1}, m, {0, -0.01f, -0.02f},
                  {0.06f, 0.09f, 0.36f});
            return Child("muzzle", m, {0, 0.02f, 0.6f});
        case 2:
            Shape(PrimitiveType::Cylinder, "tube", kOlive, m, {0, 0.03f, 0.16f}, {0.12f, 0.22f, 0.12f}, {90, 0, 0});
            Shape(PrimitiveType::Cube, "grip", kGunBlack, m, {0, -0.06f, 0.02f}, {0.05f, 0.12f, 0.06f}, {-15, 0, 0});
            return Child("muzzle", m, {0, 0.03f, 0.4f});
        case 3:
            Shape(PrimitiveType::Cube, "body", kGunBlack, m, {0, 0.02f, 0.12f}, {0.08f, 0.1f, 0.4f});
            Shape(PrimitiveType::Cylinder, "drum", kGunMetal, m, {0, -0.08f, 0.1f}, {0.14f, 0.04f, 0.14f}, {0, 0, 90});
            return Child("muzzle", m, {0, 0.03f, 0.46f});
        default:
            Shape(PrimitiveType::Cube, "body", kGunBlack, m, {0, 0.02f, 0.1f}, {0.14f, 0.16f, 0.46f});
            for (int i = 0; i < 3; ++i)
                Shape(PrimitiveType::Cylinder, "barrel", kGunMetal, m,
                      {0.035f * static_cast<float>(i - 1), 0.04f, 0.46f}, {0.03f, 0.16f, 0.03f}, {90, 0, 0});
            Shape(PrimitiveType::Cube, "ammo_box", kOlive, m, {0.1f, -0.06f, 0.08f}, {0.08f, 0.12f, 0.16f});
            return Child("muzzle", m, {0, 0.04f, 0.64f});
    }
}

Weapon* BotWeapon(const BotGun& g, int kind, fc::Transform& arm) {
    fc::GameObject* go = Child("bot_gun", arm, {0, 0, 0.45f});
    auto* sound = go->AddComponent<fc::AudioSource>();
    sound->playOnAwake = false;
    sound->spatialBlend = 0.9f;
    sound->minDistance = 6.0f;
    auto* w = go->AddComponent<Weapon>();
    w->isBot = true;
    w->hasSound = true;
    w->sound = sound;
    w->soundFire = GunSound(g.sound);
    w->soundRecharge = ReloadSound();
    w->weaponType = g.type;
    w->energy = g.energy;
    w->bulletsMagSize = g.magSize;
    w->bulletsInMag = g.magSize;
    w->bulletsMag = kBotMagazines;
    w->shootDelay = g.shootDelay;
    w->rechargeDelay = g.reload;
    w->OFFSET = g.spread;
    fc::GameObject* model = Child("model", go->transform(), {0, 0, 0.1f});
    fc::GameObject* muzzle = GunModel(kind, model->transform());
    model->SetActive(false);
    w->weaponObject = model;
    // A bright flash at the muzzle of every shot, big enough to tell across a street who is firing.
    fc::GameObject* flash =
        Shape(PrimitiveType::Sphere, "fireP", kFlash, muzzle->transform(), {0, 0, 0.06f}, {0.22f, 0.22f, 0.34f});
    Shape(PrimitiveType::Sphere, "fireP_star", kFlash, flash->transform(), {}, {2.4f, 0.35f, 0.3f});
    if (auto* r = flash->GetComponent<fc::Renderer>()) {
        r->material()->emission = {1.0f, 0.7f, 0.2f, 1};
        r->castShadows = false;
    }
    flash->SetActive(false);
    w->fireBall = true;
    w->fireP = flash;
    if (g.type == 2) {
        w->bulletPrefab = fc::Resources::Load(Assets::BotGrenade);
        w->weaponGranade_force = kBotShellForce;
        w->weaponGranade_forceH = kBotShellLift;
        w->weaponGranade_rotation = 0.5f;
    }
    return w;
}

// A limb hanging from its joint.
fc::Transform& Limb(fc::Transform& root, const char* name, Vector3 joint, Vector3 size, Color color,
                    fc::Renderer** part = nullptr) {
    fc::GameObject* pivot = Child(name, root, joint);
    fc::GameObject* shape = Shape(PrimitiveType::Cube, std::string(name) + "_part", color, pivot->transform(),
                                  {0, -size.y * 0.5f, 0}, size);
    if (part != nullptr) *part = shape->GetComponent<fc::Renderer>();
    return pivot->transform();
}

fc::Renderer* Glowing(fc::GameObject* go, Color glow) {
    auto* r = go->GetComponent<fc::Renderer>();
    r->material()->emission = glow;
    r->castShadows = false;
    return r;
}

// The red and white bar over the head, facing the camera.
void HealthBar(fc::Transform& root, float height) {
    fc::GameObject* bar = Child("hp_bar", root, {0, height, 0});
    auto* hp = bar->AddComponent<BotHPBar>();
    constexpr float kLength = 0.8f;
    constexpr float kThick = 0.1f;
    Glowing(Shape(PrimitiveType::Cube, "hp_frame", {0.05f, 0.05f, 0.05f, 1}, bar->transform(), {0, 0, 0.02f},
                  {kLength + 0.06f, kThick + 0.06f, 0.01f}),
            Color::black());
    fc::GameObject* red = Child("hp_red", bar->transform(), {-kLength * 0.5f, 0, 0});
    hp->rend = Glowing(Shape(PrimitiveType::Cube, "hp_red_fill", {0.9f, 0.08f, 0.06f, 1}, red->transform(),
                             {kLength * 0.5f, 0, 0}, {kLength, kThick, 0.01f}),
                       {0.7f, 0.04f, 0.03f, 1});
    fc::GameObject* white = Child("hp_white", bar->transform(), {kLength * 0.5f, 0, 0});
    Glowing(Shape(PrimitiveType::Cube, "hp_white_fill", {0.95f, 0.95f, 0.95f, 1}, white->transform(),
                  {-kLength * 0.5f, 0, 0}, {kLength, kThick, 0.01f}),
            {0.75f, 0.75f, 0.75f, 1});
    white->transform().setLocalScale({0, 1, 1});
    hp->redBar = &red->transform();
    hp->whiteBar = &white->transform();
}

void BuildCop(fc::GameObject& root, bool boss) {
    const Look& look = boss ? kBoss : kCop;
    const float k = look.scale;
    root.setName(boss ? "police_boss" : "police");
    root.setTag(Tags::bot);
    fc::Transform& t = root.transform();

    auto* agent = root.AddComponent<fc::NavMeshAgent>();
    agent->baseOffset = kBotChestHeight * k;
    agent->speed = boss ? 2.6f : 3.2f;  // the player walks at 4.5: a cop can be outrun
    agent->angularSpeed = 360.0f;
    agent->acceleration = 10.0f;
    agent->stoppingDistance = 1.5f;
    agent->radius = 0.4f;
    agent->height = 1.8f * k;
    // Cops cross the streets as well as the pavements and the grass.
    agent->setAreaMask(fc::AreaMask(fc::NavArea::Road) | fc::AreaMask(fc::NavArea::Sidewalk) |
                       fc::AreaMask(fc::NavArea::Ground));
    // One capsule: shots and sight lines meet it, and a vehicle running into it is felt.
    auto* hull = root.AddComponent<fc::CapsuleCollider>();
    hull->isTrigger = true;
    hull->setCenter({0, (0.9f - kBotChestHeight) * k, 0});
    hull->setHeight(1.8f * k);
    hull->setRadius(0.45f * k);

    auto* health = root.AddComponent<Player>();
    health->isBot = true;
    health->isBos = boss;
    auto* holder = root.AddComponent<WeaponController>();
    holder->isBot = true;
    auto* bot = root.AddComponent<BotController>();
    bot->isBos = boss;
    bot->weapons = holder;

    // The figure, from the feet up, under the body animator's object.
    fc::GameObject* model = Child("model", t, {0, -kBotChestHeight * k, 0});
    model->transform().setLocalScale({k, k, k});
    fc::Transform& m = model->transform();
    auto* pose = model->AddComponent<BotPose>();
    auto* bodyAnimator = model->AddComponent<fc::Animator>();
    BodyAnimator(*bodyAnimator);
    pose->body = bodyAnimator;

    fc::GameObject* torso = fc::GameObject::Create("uniform");
    torso->transform().SetParent(&m, false);
    torso->transform().setLocalPosition({0, 1.27f, 0});
    torso->transform().setLocalScale({0.44f, 0.62f, 0.26f});
    auto* uniform = torso->AddComponent<fc::SkinnedMeshRenderer>(fc::Material::Create("uniform", look.uniforms[0]));
    uniform->sharedMesh = fc::Mesh::Primitive(PrimitiveType::Cube);
    bot->meshObj = uniform;
    pose->uniform = uniform;
    for (size_t i = 0; i < look.uniforms.size(); ++i)
        bot->Shaders.push_back(fc::Material::Create("uniform" + std::to_string(i), look.uniforms[i]));

    pose->limbs[0] = &Limb(m, "leg_l", {-0.11f, 0.96f, 0}, {0.17f, 0.92f, 0.2f}, look.trousers);
    pose->limbs[1] = &Limb(m, "leg_r", {0.11f, 0.96f, 0}, {0.17f, 0.92f, 0.2f}, look.trousers);
    for (fc::Transform* leg : {pose->limbs[0].get(), pose->limbs[1].get()})
        Shape(PrimitiveType::Cube, "shoe", kGunBlack, *leg, {0, -0.88f, 0.05f}, {0.18f, 0.09f, 0.3f});
    Shape(PrimitiveType::Cube, "belt", kGunBlack, m, {0, 0.99f, 0}, {0.46f, 0.08f, 0.28f});
    Shape(PrimitiveType::Cube, "buckle", look.band, m, {0, 0.99f, 0.14f}, {0.07f, 0.05f, 0.02f});
    Shape(PrimitiveType::Cube, "badge", look.band, m, {0.11f, 1.42f, 0.135f}, {0.07f, 0.08f, 0.02f});
    if (boss) {
        Shape(PrimitiveType::Cube, "band_l", look.band, m, {-0.225f, 1.27f, 0}, {0.02f, 0.62f, 0.27f});
        Shape(PrimitiveType::Cube, "band_r", look.band, m, {0.225f, 1.27f, 0}, {0.02f, 0.62f, 0.27f});
    }
    fc::Renderer* sleeveL = nullptr;
    fc::Renderer* sleeveR = nullptr;
    pose->limbs[2] = &Limb(m, "arm_l", {-0.29f, 1.53f, 0}, {0.12f, 0.6f, 0.14f}, look.uniforms[0], &sleeveL);
    pose->limbs[3] = &Limb(m, "arm_r", {0.29f, 1.53f, 0}, {0.12f, 0.6f, 0.14f}, look.uniforms[0], &sleeveR);
    pose->sleeves = {sleeveL, sleeveR};
    for (fc::Transform* arm : {pose->limbs[2].get(), pose->limbs[3].get()})
        Shape(PrimitiveType::Sphere, "hand", look.skin, *arm, {0, -0.64f, 0}, {0.11f, 0.11f, 0.11f});
    Shape(PrimitiveType::Sphere, "head", look.skin, m, {0, 1.73f, 0}, {0.25f, 0.27f, 0.25f});
    // The peaked cap: crown, band and visor.
    Shape(PrimitiveType::Cylinder, "cap", look.cap, m, {0, 1.86f, -0.01f}, {0.28f, 0.05f, 0.29f});
    Shape(PrimitiveType::Cube, "cap_band", boss ? look.cap : kGunBlack, m, {0, 1.82f, 0}, {0.26f, 0.04f, 0.26f});
    Shape(PrimitiveType::Cube, "visor", kGunBlack, m, {0, 1.8f, 0.15f}, {0.22f, 0.02f, 0.1f}, {12, 0, 0});
    Shape(PrimitiveType::Cube, "cap_badge", look.band, m, {0, 1.85f, 0.14f}, {0.05f, 0.04f, 0.01f});

    // The weapon holder's arm at the right shoulder (in the chest's frame): it turns to aim, and the
    // right arm of the figure follows it while the cop shoots.
    fc::GameObject* arm = Child("weapon_arm", t, Vector3{0.29f, 0.53f, 0} * k);
    holder->arm = &arm->transform();
    pose->aimArm = &arm->transform();
    auto* weaponAnimator = arm->AddComponent<fc::Animator>();
    WeaponAnimator(*weaponAnimator);
    pose->weapon = weaponAnimator;
    bot->animator = bodyAnimator;
    bot->animatorW = weaponAnimator;
    if (boss) {
        holder->weapons.emplace_back(BotWeapon(kBossGun, 4, arm->transform()));
    } else {
        for (int slot = 0; slot < static_cast<int>(kCopGuns.size()); ++slot)
            holder->weapons.emplace_back(BotWeapon(kCopGuns[static_cast<size_t>(slot)], slot, arm->transform()));
    }
    // The guns carried in the right hand while the cop walks: the one of its slot shows.
    const int carried = boss ? 1 : static_cast<int>(kCopGuns.size());
    for (int slot = 0; slot < carried; ++slot) {
        fc::GameObject* gun = Child("carried" + std::to_string(slot), *pose->limbs[3], {0, -0.62f, 0.04f});
        GunModel(boss ? 4 : slot, gun->transform());
        gun->SetActive(false);
        bot->weaponsMesh.emplace_back(gun);
    }

    bot->BotRagDoll = fc::Resources::Load(boss ? Assets::BossRagdoll : Assets::BotRagdoll);
    bot->sndDeath = fc::Resources::Load(Assets::BotDeathSound);
    HealthBar(t, 1.05f * k);  // just over the cap
}

void BuildRagdollOf(fc::GameObject& root, bool boss) {
    const Look& look = boss ? kBoss : kCop;
    fc::Ragdoll* body = fc::BuildRagdoll(
        root, fc::RagdollShape::Humanoid(1.85f * look.scale, look.scale, look.skin, look.trousers), look.uniforms[0]);
    body->lifetime = 15.0f;
    auto* skin = root.AddComponent<MaterialChanger>();
    skin->meshObj = root.GetComponentInChildren<fc::SkinnedMeshRenderer>();
}

void BuildBotShell(fc::GameObject& root) {
    Shape(PrimitiveType::Sphere, "shell", kOlive, root.transform(), {}, {0.14f, 0.14f, 0.2f});
    root.AddComponent<fc::SphereCollider>()->setRadius(0.08f);
    root.AddComponent<fc::Rigidbody>()->setMass(1.0f);
    auto* g = root.AddComponent<WGranade>();
    g->postEffect = fc::Resources::Load(Assets::Explosion);
    g->explSnd = fc::Prefab("cop_shell_sound", [](fc::GameObject& go) {
        auto* source = go.AddComponent<fc::AudioSource>(ExplosionSound());
        source->spatialBlend = 0.8f;
        source->minDistance = 8.0f;
        fc::Destroy(go, 2.0f);
    });
    g->delay = kBotShellFuse;
    g->radius = kBotShellRadius;
    g->energy = kBotShellEnergy;
    g->isBullet = true;
}

void BuildDeathSound(fc::GameObject& root) {
    auto* source = root.AddComponent<fc::AudioSource>(fc::AudioClip::CreateTone("cop_down", 0.45f, 160.0f, 0.5f));
    source->spatialBlend = 0.8f;
    source->minDistance = 6.0f;
    fc::Destroy(root, 1.0f);
}

void BuildMedkit(fc::GameObject& root) {
    root.setLayer(fc::Layers::IgnoreRaycast);  // shots pass over it
    auto* area = root.AddComponent<fc::SphereCollider>();
    area->isTrigger = true;
    area->setRadius(1.0f);
    auto* pack = root.AddComponent<HealthPack>();
    pack->addH = kMedkitHealth;
    fc::GameObject* box = Child("box", root.transform(), {0, 0.3f, 0});
    box->AddComponent<rotate>()->a = 0.4f;
    fc::Transform& b = box->transform();
    const Color red{0.85f, 0.06f, 0.05f, 1};
    Shape(PrimitiveType::Cube, "case", {0.96f, 0.96f, 0.94f, 1}, b, {}, {0.5f, 0.36f, 0.5f});
    // A red cross on the lid and on each side.
    Shape(PrimitiveType::Cube, "cross_top_a", red, b, {0, 0.182f, 0}, {0.34f, 0.01f, 0.1f});
    Shape(PrimitiveType::Cube, "cross_top_b", red, b, {0, 0.182f, 0}, {0.1f, 0.01f, 0.34f});
    for (int side = 0; side < 4; ++side) {
        fc::GameObject* face = Child("face" + std::to_string(side), b, {}, {0, 90.0f * static_cast<float>(side), 0});
        Shape(PrimitiveType::Cube, "cross_a", red, face->transform(), {0, 0, 0.252f}, {0.26f, 0.08f, 0.01f});
        Shape(PrimitiveType::Cube, "cross_b", red, face->transform(), {0, 0, 0.252f}, {0.08f, 0.26f, 0.01f});
    }
}

}  // namespace

void RegisterPolice() {
    fc::Resources::Register(Assets::PoliceBot,
                            fc::Prefab(Assets::PoliceBot, [](fc::GameObject& root) { BuildCop(root, false); }));
    fc::Resources::Register(Assets::PoliceBoss,
                            fc::Prefab(Assets::PoliceBoss, [](fc::GameObject& root) { BuildCop(root, true); }));
    fc::Resources::Register(Assets::BotRagdoll,
                            fc::Prefab(Assets::BotRagdoll, [](fc::GameObject& root) { BuildRagdollOf(root, false); }));
    fc::Resources::Register(Assets::BossRagdoll,
                            fc::Prefab(Assets::BossRagdoll, [](fc::GameObject& root) { BuildRagdollOf(root, true); }));
    fc::Resources::Register(Assets::BotGrenade, fc::Prefab(Assets::BotGrenade, BuildBotShell));
    fc::Resources::Register(Assets::BotDeathSound, fc::Prefab(Assets::BotDeathSound, BuildDeathSound));
    fc::Resources::Register(Assets::Medkit, fc::Prefab(Assets::Medkit, BuildMedkit));
}

}  // namespace firecity::content
