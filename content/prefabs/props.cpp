#include "content/prefabs/props.h"

#include "content/build_kit.h"
#include "content/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/combat/breakable_rigidbody.h"
#include "game/combat/fireturrel.h"
#include "game/combat/helicfire.h"
#include "game/combat/helicmove.h"
#include "game/combat/offrigid.h"
#include "game/combat/rotate.h"
#include "game/combat/rotate_helic.h"
#include "game/combat/rotate_turrel.h"
#include "game/combat/w_granade.h"
#include "game/flow/object_names.h"

namespace firecity::content {

using fc::PrimitiveType;
using fc::Vector3;

namespace {

// What a player feels of the helicopter, the turrets and their fire, with why it is so.
struct PropTuning {
    // The helicopter body weighs little so that its gun's pushes of 1 N·s move it: with the drag its
    // cruise is about 10 m/s, slow enough to follow with the eye and to run from.
    float heliMass = 0.5f;
    float heliDrag = 1.0f;
    float heliReach = 32.0f;  // the gun's trigger: from 20 m up it covers a street 25 m round
    // A rocket flies straight (no gravity) at 10 to 49 m/s and bursts on what it meets.
    float rocketRadius = 7.0f;   // hurts within 7 m,
    float rocketEnergy = 80.0f;  // on foot by a quarter of 80 per metre closer: 140 of 2000 at 0 m
    float rocketFuse = 6.0f;     // long enough to cross the gun's reach, then it bursts in the air
    // A turret lobs a 1 kg shell: 1500 N over a step is 30 m/s toward the player, 300 N up lifts it 3 m/s.
    float shellForce = 1500.0f;
    float shellLift = 300.0f;
    float shellRadius = 6.0f;
    float shellEnergy = 60.0f;  // 90 of 2000 at 0 m
    float shellFuse = 4.0f;
    float turretReach = 16.0f;    // from 6 m off the road, the road and a little of the far kerb
    float baseMass = 150.0f;      // knocked loose it tumbles, not flies
    float signMass = 12.0f;       // the fire engine pushes a fallen sign aside
    float signBreakSpeed = 8.0f;  // m/s: what a breaking sign would take; it measures its landings only
};
constexpr PropTuning kTune;

const fc::Color kPoliceBlue{0.1f, 0.16f, 0.38f, 1};
const fc::Color kWhite{0.92f, 0.93f, 0.95f, 1};
const fc::Color kGlass{0.45f, 0.62f, 0.78f, 1};
const fc::Color kDark{0.13f, 0.13f, 0.15f, 1};
const fc::Color kSteel{0.5f, 0.52f, 0.56f, 1};
const fc::Color kOlive{0.32f, 0.36f, 0.22f, 1};
const fc::Color kWarnYellow{0.98f, 0.78f, 0.1f, 1};
const fc::Color kRed{0.85f, 0.12f, 0.1f, 1};
const fc::Color kSignBlue{0.12f, 0.4f, 0.85f, 1};

fc::Prefab Blast() {
    return fc::Resources::Load(Assets::Explosion);
}

fc::Prefab BlastSound() {
    return fc::Prefab("blast_sound", [](fc::GameObject& root) {
        auto* source = root.AddComponent<fc::AudioSource>(ExplosionSound());
        source->spatialBlend = 0.8f;
        source->minDistance = 8.0f;
        fc::Destroy(root, 2.0f);
    });
}

// A projectile that bursts on its first contact, hurting the player (on foot) and the player's vehicles.
void Projectile(fc::GameObject& root, float radius, float energy, float fuse, bool gravity) {
    root.AddComponent<fc::SphereCollider>()->setRadius(0.25f);
    auto* body = root.AddComponent<fc::Rigidbody>();
    body->setMass(1.0f);
    body->useGravity = gravity;
    auto* g = root.AddComponent<WGranade>();
    g->postEffect = Blast();
    g->explSnd = BlastSound();
    g->delay = fuse;
    g->radius = radius;
    g->energy = energy;
    g->isBullet = true;
    g->byPlayer = false;
}

fc::Prefab RocketPrefab() {
    return fc::Prefab(Assets::HeliRocket, [](fc::GameObject& root) {
        fc::Transform& t = root.transform();
        Shape(PrimitiveType::Cylinder, "rocket", kWhite, t, {}, {0.22f, 0.45f, 0.22f}, {90, 0, 0});
        Shape(PrimitiveType::Sphere, "tip", kRed, t, {0, 0, 0.45f}, {0.22f, 0.22f, 0.3f});
        Effect(t, "trail", EffectLook::Smoke, {0, 0, -0.5f});
        Projectile(root, kTune.rocketRadius, kTune.rocketEnergy, kTune.rocketFuse, false);
    });
}

fc::Prefab ShellPrefab() {
    return fc::Prefab(Assets::TurretShell, [](fc::GameObject& root) {
        Shape(PrimitiveType::Sphere, "shell", kDark, root.transform(), {}, {0.3f, 0.3f, 0.4f});
        Projectile(root, kTune.shellRadius, kTune.shellEnergy, kTune.shellFuse, true);
    });
}

// Two crossed blades about the local vertical axis of the hub.
void Blades(fc::Transform& hub, float length, float width, fc::Color color) {
    Shape(PrimitiveType::Cube, "blade", color, hub, {}, {length, 0.08f, width});
    Shape(PrimitiveType::Cube, "blade", color, hub, {}, {width, 0.08f, length});
}

// A police helicopter, nose along +z, about 14 m from nose to tail: it has to read as one from the
// street 20 m below.
void BuildHelicopter(fc::GameObject& root) {
    fc::Transform& t = root.transform();
    auto* body = root.AddComponent<fc::Rigidbody>();
    body->setMass(kTune.heliMass);
    body->drag = kTune.heliDrag;
    body->useGravity = false;  // it holds its height: the waypoints all fly at one
    body->constraints = fc::RigidbodyConstraints::FreezePositionY | fc::RigidbodyConstraints::FreezeRotation;
    auto* hull = root.AddComponent<fc::BoxCollider>();
    hull->setSize({3.0f, 3.0f, 6.5f});
    auto* move = root.AddComponent<helicmove>();
    move->isActive = true;

    Shape(PrimitiveType::Sphere, "cabin", kPoliceBlue, t, {0, 0, 0}, {3.2f, 3.0f, 6.2f});
    Shape(PrimitiveType::Sphere, "canopy", kGlass, t, {0, 0.35f, 1.9f}, {2.6f, 2.1f, 2.8f});
    Shape(PrimitiveType::Cube, "stripe", kWhite, t, {0, -0.35f, -0.3f}, {3.22f, 0.45f, 4.0f});
    Shape(PrimitiveType::Cylinder, "tail_boom", kPoliceBlue, t, {0, 0.45f, -5.6f}, {0.65f, 3.4f, 0.65f}, {90, 0, 0});
    Shape(PrimitiveType::Cube, "tail_fin", kPoliceBlue, t, {0, 1.3f, -8.8f}, {0.18f, 2.0f, 1.2f}, {-15, 0, 0});
    Shape(PrimitiveType::Cube, "stabiliser", kWhite, t, {0, 0.5f, -8.2f}, {2.4f, 0.12f, 0.7f});
    Shape(PrimitiveType::Cube, "beacon_red", kRed, t, {-0.35f, 1.55f, 0.6f}, {0.35f, 0.2f, 0.35f});
    Shape(PrimitiveType::Cube, "beacon_blue", kSignBlue, t, {0.35f, 1.55f, 0.6f}, {0.35f, 0.2f, 0.35f});
    for (const float x : {-1.25f, 1.25f}) {
        Shape(PrimitiveType::Cylinder, "skid", kDark, t, {x, -2.05f, 0.2f}, {0.18f, 2.6f, 0.18f}, {90, 0, 0});
        for (const float z : {-1.1f, 1.3f})
            Shape(PrimitiveType::Cube, "strut", kDark, t, {x * 0.85f, -1.6f, z}, {0.12f, 0.9f, 0.12f},
                  {0, 0, x * 12.0f});
    }
    // The rotors spin about their own vertical axis: the tail rotor's is laid along the helicopter's x.
    Shape(PrimitiveType::Cylinder, "mast", kDark, t, {0, 1.7f, 0.1f}, {0.35f, 0.3f, 0.35f});
    fc::GameObject* rotor = Child("rotor", t, {0, 2.0f, 0.1f});
    Blades(rotor->transform(), 13.0f, 0.5f, kDark);
    rotor->AddComponent<rotateHelic>();
    fc::GameObject* tail = Child("tail_rotor", t, {0.3f, 1.2f, -8.9f}, {0, 0, 90});
    Blades(tail->transform(), 2.6f, 0.25f, kDark);
    tail->AddComponent<rotateHelic>();

    // The gun under the nose. A rocket leaves ten metres back along its firepoint's forward: the
    // firepoint looks up from eight metres above the gun, so rockets start just below the barrel,
    // clear of the body and the skids.
    fc::GameObject* gun = Child("heli_gun", t, {0, -1.6f, 2.0f});
    Shape(PrimitiveType::Cylinder, "gun_barrel", kDark, gun->transform(), {0, 0, 0.5f}, {0.22f, 0.6f, 0.22f},
          {90, 0, 0});
    gun->setLayer(fc::Layers::IgnoreRaycast);
    auto* reach = gun->AddComponent<fc::SphereCollider>();
    reach->isTrigger = true;
    reach->setRadius(kTune.heliReach);
    fc::GameObject* muzzle = Child("firepoint", gun->transform(), {0, 8.0f, 0.5f}, {-90, 0, 0});
    auto* fire = gun->AddComponent<helicfire>();
    fire->bulletPrefab = RocketPrefab();
    fire->firepoint = &muzzle->transform();
    for (fc::Renderer* r : root.GetComponentsInChildren<fc::Renderer>()) r->castShadows = true;
}

// A gun turret: a concrete plinth, the sweeping base (a kinematic body the fire engine knocks loose)
// and the twin-barrelled gun on it, which turns to the player when it fires.
void BuildTurret(fc::GameObject& root) {
    fc::Transform& t = root.transform();
    Block(t, "plinth", {0, 0.35f, 0}, {1.8f, 0.7f, 1.8f}, kSteel, Solid::Yes);
    fc::GameObject* base = Child("turret_base", t, {0, 1.2f, 0});
    fc::Transform& b = base->transform();
    Shape(PrimitiveType::Cylinder, "housing", kOlive, b, {}, {1.5f, 0.5f, 1.5f});
    Shape(PrimitiveType::Cube, "stripe", kWarnYellow, b, {0, 0, 0}, {1.55f, 0.2f, 0.3f});
    // The knock trigger has to be on the base's own object, and shots and sight lines should look past it:
    // the base is on the ignore-raycast layer (the plinth under it still stops them).
    base->setLayer(fc::Layers::IgnoreRaycast);
    base->AddComponent<fc::BoxCollider>()->setSize({1.4f, 1.0f, 1.4f});
    auto* knock = base->AddComponent<fc::BoxCollider>();
    knock->isTrigger = true;
    // Clear of the plinth and the ground, which it would otherwise be tested against every step; level with
    // a fire engine's hull.
    knock->setCenter({0, 0.5f, 0});
    knock->setSize({3.4f, 1.4f, 3.4f});
    auto* body = base->AddComponent<fc::Rigidbody>();
    body->setMass(kTune.baseMass);
    body->setIsKinematic(true);
    base->AddComponent<rotateTurrel>()->isActive = true;
    base->AddComponent<offrigid>();

    fc::GameObject* gun = Child("turret_gun", b, {0, 0.85f, 0});
    fc::Transform& g = gun->transform();
    Shape(PrimitiveType::Sphere, "head", kOlive, g, {}, {1.1f, 0.9f, 1.2f});
    for (const float x : {-0.22f, 0.22f})
        Shape(PrimitiveType::Cylinder, "barrel", kDark, g, {x, 0.05f, 0.95f}, {0.14f, 0.6f, 0.14f}, {90, 0, 0});
    gun->setLayer(fc::Layers::IgnoreRaycast);
    auto* reach = gun->AddComponent<fc::SphereCollider>();
    reach->isTrigger = true;
    reach->setRadius(kTune.turretReach);
    // A shell leaves ten metres back along the firepoint's forward: the firepoint is turned round and
    // sits behind the head, so shells start just beyond the barrels and a player close by is hit too.
    fc::GameObject* muzzle = Child("firepoint", g, {0, 0.05f, -8.8f}, {0, 180, 0});
    auto* fire = gun->AddComponent<fireturrel>();
    fire->isActive = true;
    fire->bulletPrefab = ShellPrefab();
    fire->firepoint = &muzzle->transform();
    fire->weaponGranade_force = kTune.shellForce;
    fire->weaponGranade_forceH = kTune.shellLift;
}

// A round sign spinning and bobbing on a pole (a donut shop's, say): the spin catches the eye down a street.
void BuildSpinningSign(fc::GameObject& root) {
    fc::Transform& t = root.transform();
    Shape(PrimitiveType::Cylinder, "pole", kSteel, t, {0, 2.5f, 0}, {0.2f, 2.5f, 0.2f});
    fc::GameObject* sign = Child("sign", t, {0, 5.8f, 0});
    fc::Transform& s = sign->transform();
    Shape(PrimitiveType::Cylinder, "disc", kWarnYellow, s, {}, {2.4f, 0.1f, 2.4f}, {90, 0, 0});
    Shape(PrimitiveType::Cylinder, "ring", kRed, s, {}, {1.5f, 0.12f, 1.5f}, {90, 0, 0});
    Shape(PrimitiveType::Cylinder, "hole", kWhite, s, {}, {0.7f, 0.14f, 0.7f}, {90, 0, 0});
    sign->AddComponent<rotate>();
    for (fc::Renderer* r : root.GetComponentsInChildren<fc::Renderer>()) {
        r->castShadows = false;
        r->maxDrawDistance = 160.0f;
    }
}

// A sign hung from an arm over the near lane, low enough that the fire engine's cab clips it and
// high enough that cars pass beneath. The pole stays; the sign falls.
void BuildHangingSign(fc::GameObject& root) {
    fc::Transform& t = root.transform();
    Block(t, "sign_pole", {0, 2.4f, 0}, {0.2f, 4.8f, 0.2f}, kSteel, Solid::Yes);
    Shape(PrimitiveType::Cube, "sign_arm", kSteel, t, {0, 4.7f, 1.6f}, {0.12f, 0.12f, 3.4f});
    fc::GameObject* sign = Child("hanging_sign", t, {0, 3.6f, 2.8f});
    fc::Transform& s = sign->transform();
    Shape(PrimitiveType::Cube, "board", kSignBlue, s, {}, {0.12f, 1.0f, 2.2f});
    Shape(PrimitiveType::Cube, "border", kWhite, s, {0, 0, 0}, {0.14f, 0.8f, 1.9f});
    Shape(PrimitiveType::Cube, "arrow", kSignBlue, s, {0, 0, 0}, {0.16f, 0.3f, 1.3f});
    for (const float z : {-0.8f, 0.8f})
        Shape(PrimitiveType::Cube, "chain", kDark, s, {0, 0.8f, z}, {0.04f, 0.6f, 0.04f});
    sign->setLayer(fc::Layers::IgnoreRaycast);  // its touch trigger reaches down over the lane
    sign->AddComponent<fc::BoxCollider>()->setSize({0.12f, 1.0f, 2.2f});
    auto* touch = sign->AddComponent<fc::BoxCollider>();
    touch->isTrigger = true;  // reaches down to the fire engine's roof
    touch->setCenter({0, -0.9f, 0});
    touch->setSize({1.2f, 2.8f, 2.4f});
    auto* body = sign->AddComponent<fc::Rigidbody>();
    body->setMass(kTune.signMass);
    body->setIsKinematic(true);
    sign->AddComponent<offrigid>();
    sign->AddComponent<BreakableRigidbody>()->force = kTune.signBreakSpeed;
}

}  // namespace

void SetHelicopterReach(fc::GameObject& helicopter, float radius) {
    if (auto* gun = helicopter.GetComponentInChildren<helicfire>())
        if (auto* trigger = gun->GetComponent<fc::SphereCollider>()) trigger->setRadius(radius);
}

void RegisterProps() {
    fc::Resources::Register(Assets::HeliRocket, RocketPrefab());
    fc::Resources::Register(Assets::TurretShell, ShellPrefab());
    fc::Resources::Register(Assets::Helicopter, BuildHelicopter);
    fc::Resources::Register(Assets::Turret, BuildTurret);
    fc::Resources::Register(Assets::SpinningSign, BuildSpinningSign);
    fc::Resources::Register(Assets::HangingSign, BuildHangingSign);
}

}  // namespace firecity::content
