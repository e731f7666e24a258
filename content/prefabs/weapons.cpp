#include "content/prefabs/weapons.h"

#include <algorithm>
#include <array>

#include "content/build_kit.h"
#include "content/names.h"
#include "content/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/combat/player.h"
#include "game/combat/w_granade.h"
#include "game/combat/wbarrel.h"
#include "game/combat/weapon.h"

namespace firecity::content {

using fc::PrimitiveType;
using fc::Vector3;

namespace {

// Every value a player feels, slot by slot, with why it is so.
struct WeaponTuning {
    const char* name;
    int price;         // of a spare magazine: the better the weapon, the dearer its ammunition
    int type;          // 1 ray, 2 grenade
    int energy;        // damage base of a hit; a bot has 100 health, a barrel 100, the player 2000
    int magSize;       // shots per magazine
    float shootDelay;  // seconds between shots
    float reload;      // the reload takes about half of it
    float spread;      // OFFSET: the random offset of a shot's start
};
constexpr std::array<WeaponTuning, kWeaponSlots> kWeapons{{
    {"PISTOL", 60, 1, 35, 12, 0.35f, 1.2f, 0.01f},         // three hits fell a bot; cheap and precise
    {"SHOTGUN", 120, 1, 90, 6, 0.9f, 2.0f, 0.08f},         // one hit nearly fells a bot; slow, wide
    {"RIFLE", 150, 1, 60, 20, 0.2f, 1.6f, 0.02f},          // two hits a bot, quick and straight
    {"MACHINE GUN", 200, 1, 30, 40, 0.09f, 2.2f, 0.05f},   // a stream of light hits
    {"FLARE GUN", 80, 1, 45, 8, 0.6f, 1.5f, 0.01f},        // marks where it lands with a flare
    {"MINIGUN", 350, 1, 25, 100, 0.05f, 3.0f, 0.07f},      // spins up; a long belt, a long reload
    {"GRENADE LAUNCHER", 250, 2, 0, 4, 1.0f, 2.0f, 0.0f},  // shells burst on impact
}};

// A launcher shell leaves at about 25 m/s forward and 4 m/s up: a 1 kg body pushed over one 0.02 s step.
constexpr float kShellForce = 1250.0f;
constexpr float kShellLift = 400.0f;
constexpr float kShellRadius = 8.0f;    // hurts within 8 m,
constexpr float kShellEnergy = 30.0f;   // by 30 per metre closer: 240 at 0 m, a bot at 4.7 m or nearer dies
constexpr float kShellFuse = 3.0f;      // bursts on its own if it lands on nothing
constexpr float kBarrelRadius = 6.0f;   // a barrel hurts within 6 m,
constexpr float kBarrelEnergy = 60.0f;  // by 60 per metre closer: the player loses 240 of 2000 at 2 m

const fc::Color kGunMetal{0.42f, 0.43f, 0.47f, 1};
const fc::Color kBlack{0.12f, 0.12f, 0.14f, 1};
const fc::Color kWood{0.45f, 0.28f, 0.12f, 1};
const fc::Color kOlive{0.3f, 0.38f, 0.18f, 1};
const fc::Color kFlareOrange{1.0f, 0.45f, 0.05f, 1};
const fc::Color kFlash{1.0f, 0.85f, 0.3f, 1};

struct ModelParts {
    fc::GameObject* muzzle = nullptr;  // where the flash shows
    fc::GameObject* spinner = nullptr;
};

ModelParts Model(int slot, fc::Transform& m) {
    ModelParts parts;
    switch (slot) {
        case 0:  // pistol: a short slide over a grip
            Shape(PrimitiveType::Cube, "slide", kGunMetal, m, {0, 0.02f, 0.08f}, {0.05f, 0.06f, 0.2f});
            Shape(PrimitiveType::Cube, "grip", kBlack, m, {0, -0.06f, 0.0f}, {0.045f, 0.12f, 0.06f}, {-15, 0, 0});
            parts.muzzle = Child("muzzle", m, {0, 0.02f, 0.2f});
            break;
        case 1:  // shotgun: two barrels over a wooden stock
            Shape(PrimitiveType::Cylinder, "barrel_l", kGunMetal, m, {-0.02f, 0.03f, 0.3f}, {0.035f, 0.25f, 0.035f},
                  {90, 0, 0});
            Shape(PrimitiveType::Cylinder, "barrel_r", kGunMetal, m, {0.02f, 0.03f, 0.3f}, {0.035f, 0.25f, 0.035f},
                  {90, 0, 0});
            Shape(PrimitiveType::Cube, "stock", kWood, m, {0, -0.02f, -0.05f}, {0.07f, 0.09f, 0.3f});
            parts.muzzle = Child("muzzle", m, {0, 0.03f, 0.56f});
            break;
        case 2:  // rifle: a long thin barrel, a wooden stock and a scope
            Shape(PrimitiveType::Cylinder, "barrel", kBlack, m, {0, 0.02f, 0.35f}, {0.025f, 0.3f, 0.025f}, {90, 0, 0});
            Shape(PrimitiveType::Cube, "stock", kWood, m, {0, -0.01f, -0.02f}, {0.06f, 0.08f, 0.34f});
            Shape(PrimitiveType::Cylinder, "scope", kBlack, m, {0, 0.08f, 0.08f}, {0.04f, 0.09f, 0.04f}, {90, 0, 0});
            parts.muzzle = Child("muzzle", m, {0, 0.02f, 0.66f});
            break;
        case 3:  // machine gun: a black body with a drum magazine
            Shape(PrimitiveType::Cube, "body", kBlack, m, {0, 0.02f, 0.12f}, {0.08f, 0.1f, 0.4f});
            Shape(PrimitiveType::Cylinder, "drum", kGunMetal, m, {0, -0.08f, 0.1f}, {0.14f, 0.04f, 0.14f}, {0, 0, 90});
            Shape(PrimitiveType::Cylinder, "barrel", kGunMetal, m, {0, 0.03f, 0.42f}, {0.03f, 0.12f, 0.03f},
                  {90, 0, 0});
            parts.muzzle = Child("muzzle", m, {0, 0.03f, 0.55f});
            break;
        case 4:  // flare gun: a chunky orange pistol with a wide mouth
            Shape(PrimitiveType::Cylinder, "barrel", kFlareOrange, m, {0, 0.03f, 0.1f}, {0.08f, 0.12f, 0.08f},
                  {90, 0, 0});
            Shape(PrimitiveType::Cube, "grip", kFlareOrange, m, {0, -0.06f, -0.01f}, {0.05f, 0.12f, 0.06f},
                  {-15, 0, 0});
            parts.muzzle = Child("muzzle", m, {0, 0.03f, 0.23f});
            break;
        case 5: {  // minigun: six barrels round a spinning hub, on a boxy body
            Shape(PrimitiveType::Cube, "body", kGunMetal, m, {0, -0.02f, -0.02f}, {0.14f, 0.14f, 0.22f});
            fc::GameObject* hub = Child("barrels", m, {0, 0, 0.28f});
            for (int i = 0; i < 6; ++i) {
                const float a = static_cast<float>(i) * 60.0f * fc::Mathf::Deg2Rad;
                Shape(PrimitiveType::Cylinder, "barrel", kBlack, hub->transform(),
                      {0.035f * fc::Mathf::Cos(a), 0.035f * fc::Mathf::Sin(a), 0}, {0.022f, 0.2f, 0.022f}, {90, 0, 0});
            }
            parts.spinner = hub;
            parts.muzzle = Child("muzzle", m, {0, 0, 0.5f});
            break;
        }
        default:  // grenade launcher: a fat olive tube with a grip
            Shape(PrimitiveType::Cylinder, "tube", kOlive, m, {0, 0.03f, 0.18f}, {0.11f, 0.24f, 0.11f}, {90, 0, 0});
            Shape(PrimitiveType::Cube, "grip", kBlack, m, {0, -0.08f, 0.02f}, {0.05f, 0.12f, 0.06f}, {-15, 0, 0});
            parts.muzzle = Child("muzzle", m, {0, 0.03f, 0.44f});
            break;
    }
    return parts;
}

fc::Prefab SoundPrefab() {
    return fc::Prefab("explosion_sound", [](fc::GameObject& root) {
        auto* source = root.AddComponent<fc::AudioSource>(ExplosionSound());
        source->spatialBlend = 0.8f;
        source->minDistance = 8.0f;
        fc::Destroy(root, 2.0f);
    });
}

fc::Prefab ExplosionPrefab() {
    return fc::Resources::Load(Assets::Explosion);
}

fc::Prefab ShellPrefab() {
    return fc::Prefab(Assets::Grenade, [](fc::GameObject& root) {
        Shape(PrimitiveType::Sphere, "shell", kOlive, root.transform(), {}, {0.14f, 0.14f, 0.2f});
        root.AddComponent<fc::SphereCollider>()->setRadius(0.08f);
        root.AddComponent<fc::Rigidbody>()->setMass(1.0f);
        auto* g = root.AddComponent<WGranade>();
        g->postEffect = ExplosionPrefab();
        g->explSnd = SoundPrefab();
        g->delay = kShellFuse;
        g->radius = kShellRadius;
        g->energy = kShellEnergy;
        g->isBullet = true;
    });
}

void BuildWeapon(int slot, fc::GameObject& root) {
    const WeaponTuning& t = kWeapons[static_cast<size_t>(slot)];
    root.setName(WeaponAsset(slot).substr(7));  // "w1" .. "w7"
    auto* sound = root.AddComponent<fc::AudioSource>();
    sound->playOnAwake = false;
    auto* w = root.AddComponent<Weapon>();
    w->weaponName = t.name;
    w->hasSound = true;
    w->sound = sound;
    w->soundFire = GunSound(slot);
    w->soundRecharge = ReloadSound();
    w->weaponType = t.type;
    w->energy = t.energy;
    w->bulletsMagSize = t.magSize;
    w->shootDelay = t.shootDelay;
    w->rechargeDelay = t.reload;
    w->OFFSET = t.spread;

    // The model hangs a little ahead of the arm, lower right of the view, turned a little
    // inward so its side shows; the shots leave along the weapon's own forward all the same.
    fc::GameObject* model = Child("model", root.transform(), {0, -0.02f, 0.2f}, {0, -14, 0});
    const ModelParts parts = Model(slot, model->transform());
    w->weaponObject = model;
    model->SetActive(false);
    if (parts.muzzle != nullptr) {
        fc::GameObject* flash =
            Shape(PrimitiveType::Sphere, "fireP", kFlash, parts.muzzle->transform(), {}, {0.14f, 0.14f, 0.2f});
        // A star of two flattened petals, so each shot's turn of the flash shows.
        Shape(PrimitiveType::Sphere, "fireP_star", kFlash, flash->transform(), {}, {2.2f, 0.35f, 0.3f});
        flash->SetActive(false);
        w->fireBall = true;
        w->fireP = flash;
    }
    if (parts.spinner != nullptr) {
        w->isMiniGun = true;
        w->MiniGun_gun = &parts.spinner->transform();
        w->MiniGun_speed = 25.0f;
    }
    if (t.type == 2) {
        w->bulletPrefab = ShellPrefab();
        w->weaponGranade_force = kShellForce;
        w->weaponGranade_forceH = kShellLift;
        w->weaponGranade_rotation = 0.5f;
    }
}

void BuildBarrel(fc::GameObject& root) {
    root.setTag(Tags::barrel);
    const fc::Color red{0.75f, 0.1f, 0.08f, 1};
    const fc::Color band{1.0f, 0.8f, 0.1f, 1};
    Shape(PrimitiveType::Cylinder, "drum", red, root.transform(), {0, 0.45f, 0}, {0.6f, 0.45f, 0.6f});
    Shape(PrimitiveType::Cylinder, "band", band, root.transform(), {0, 0.62f, 0}, {0.62f, 0.05f, 0.62f});
    Shape(PrimitiveType::Cylinder, "lid", kBlack, root.transform(), {0, 0.91f, 0}, {0.5f, 0.01f, 0.5f});
    auto* shell = root.AddComponent<fc::BoxCollider>();
    shell->setCenter({0, 0.45f, 0});
    shell->setSize({0.6f, 0.9f, 0.6f});
    auto* health = root.AddComponent<Player>();
    health->isBot = true;  // 100 health, and no player character to hand a death to
    auto* barrel = root.AddComponent<Wbarrel>();
    barrel->postEffect = ExplosionPrefab();
    barrel->explSnd = SoundPrefab();
    barrel->radius = kBarrelRadius;
    barrel->energy = kBarrelEnergy;
    fc::GameObject* fire = Effect(root.transform(), "fxfire", EffectLook::Fire, {0, 0.95f, 0});
    fire->transform().setLocalScale({0.4f, 0.4f, 0.4f});
    fire->SetActive(false);
    barrel->fxfire = fire;
}

}  // namespace

const char* WeaponName(int slot) {
    return kWeapons[static_cast<size_t>(std::clamp(slot, 0, kWeaponSlots - 1))].name;
}

int MagazinePrice(int slot) {
    return kWeapons[static_cast<size_t>(std::clamp(slot, 0, kWeaponSlots - 1))].price;
}

std::string WeaponAsset(int slot) {
    return Assets::WeaponPrefix + std::to_string(slot + 1);
}

fc::Prefab WeaponPrefab(int slot) {
    return fc::Resources::Load(WeaponAsset(slot));
}

void RegisterWeapons() {
    for (int slot = 0; slot < kWeaponSlots; ++slot) {
        const std::string path = WeaponAsset(slot);
        fc::Resources::Register(path, fc::Prefab(path, [slot](fc::GameObject& root) { BuildWeapon(slot, root); }));
    }
    fc::Resources::Register(Assets::Grenade, ShellPrefab());
    fc::Resources::Register(Assets::Barrel, fc::Prefab(Assets::Barrel, BuildBarrel));
}

}  // namespace firecity::content
