#include "content/prefabs/pedestrians.h"

#include <array>
#include <cmath>
#include <string>

#include "content/build_kit.h"
#include "content/effect_looks.h"
#include "content/names.h"
#include "engine/anim/animator.h"
#include "engine/kits/ragdoll.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/city/ai_man.h"
#include "game/city/death_man.h"
#include "game/combat/material_changer.h"
#include "game/combat/player.h"

namespace firecity::content {
namespace {

using fc::Color;
using fc::PrimitiveType;
using fc::Vector3;

struct Figure {
    Color shirt, lower, skin, hair;
    float height;  // soles to crown, metres
    float build;   // width factor
    bool woman;    // a skirt, long hair, "Blood_woman"
};

// Sixteen people: a mix of clothes, skin tones, heights and builds; six women.
const std::array<Figure, Assets::kManModels> kFigures = {{
    {{0.80f, 0.15f, 0.15f, 1},
     {0.15f, 0.20f, 0.35f, 1},
     {0.96f, 0.80f, 0.66f, 1},
     {0.25f, 0.15f, 0.08f, 1},
     1.78f,
     1.00f,
     false},
    {{0.20f, 0.55f, 0.30f, 1},
     {0.30f, 0.30f, 0.30f, 1},
     {0.72f, 0.52f, 0.38f, 1},
     {0.10f, 0.08f, 0.06f, 1},
     1.82f,
     1.15f,
     false},
    {{0.95f, 0.85f, 0.30f, 1},
     {0.25f, 0.30f, 0.60f, 1},
     {0.90f, 0.75f, 0.60f, 1},
     {0.85f, 0.70f, 0.35f, 1},
     1.66f,
     0.90f,
     true},
    {{0.30f, 0.35f, 0.80f, 1},
     {0.10f, 0.10f, 0.12f, 1},
     {0.45f, 0.32f, 0.22f, 1},
     {0.05f, 0.05f, 0.05f, 1},
     1.86f,
     1.05f,
     false},
    {{0.92f, 0.92f, 0.94f, 1},
     {0.50f, 0.40f, 0.30f, 1},
     {0.98f, 0.86f, 0.75f, 1},
     {0.60f, 0.60f, 0.62f, 1},
     1.72f,
     1.20f,
     false},
    {{0.60f, 0.20f, 0.60f, 1},
     {0.20f, 0.20f, 0.25f, 1},
     {0.80f, 0.62f, 0.48f, 1},
     {0.40f, 0.20f, 0.10f, 1},
     1.64f,
     0.88f,
     true},
    {{0.95f, 0.55f, 0.15f, 1},
     {0.20f, 0.28f, 0.18f, 1},
     {0.62f, 0.44f, 0.30f, 1},
     {0.08f, 0.06f, 0.05f, 1},
     1.76f,
     0.95f,
     false},
    {{0.15f, 0.15f, 0.18f, 1},
     {0.35f, 0.35f, 0.40f, 1},
     {0.93f, 0.78f, 0.65f, 1},
     {0.55f, 0.30f, 0.12f, 1},
     1.90f,
     1.00f,
     false},
    {{0.20f, 0.70f, 0.75f, 1},
     {0.90f, 0.90f, 0.88f, 1},
     {0.55f, 0.38f, 0.26f, 1},
     {0.06f, 0.05f, 0.05f, 1},
     1.68f,
     0.92f,
     true},
    {{0.55f, 0.10f, 0.12f, 1},
     {0.12f, 0.12f, 0.12f, 1},
     {0.85f, 0.68f, 0.52f, 1},
     {0.30f, 0.30f, 0.30f, 1},
     1.74f,
     1.25f,
     false},
    {{0.40f, 0.60f, 0.20f, 1},
     {0.40f, 0.28f, 0.18f, 1},
     {0.98f, 0.84f, 0.72f, 1},
     {0.90f, 0.80f, 0.50f, 1},
     1.80f,
     0.90f,
     false},
    {{0.98f, 0.70f, 0.75f, 1},
     {0.30f, 0.20f, 0.35f, 1},
     {0.70f, 0.50f, 0.36f, 1},
     {0.12f, 0.08f, 0.06f, 1},
     1.62f,
     0.95f,
     true},
    {{0.25f, 0.25f, 0.55f, 1},
     {0.55f, 0.50f, 0.42f, 1},
     {0.40f, 0.28f, 0.20f, 1},
     {0.04f, 0.04f, 0.04f, 1},
     1.84f,
     1.10f,
     false},
    {{0.85f, 0.85f, 0.50f, 1},
     {0.20f, 0.35f, 0.55f, 1},
     {0.94f, 0.80f, 0.68f, 1},
     {0.50f, 0.25f, 0.10f, 1},
     1.70f,
     1.00f,
     false},
    {{0.10f, 0.45f, 0.40f, 1},
     {0.15f, 0.15f, 0.15f, 1},
     {0.86f, 0.70f, 0.56f, 1},
     {0.65f, 0.15f, 0.10f, 1},
     1.67f,
     0.90f,
     true},
    {{0.75f, 0.35f, 0.20f, 1},
     {0.25f, 0.25f, 0.28f, 1},
     {0.66f, 0.47f, 0.33f, 1},
     {0.20f, 0.12f, 0.08f, 1},
     1.78f,
     1.05f,
     true},
}};

constexpr Color kShoe{0.1f, 0.08f, 0.07f, 1};

// The touch trigger: wider than the body by a hand, from a little above the soles (a kerb is
// 0.15 high, and a traffic car's solid starts 0.2 above the road) to the crown.
constexpr float kTouchRadius = 0.45f;
constexpr float kTouchAboveSoles = 0.3f;

// Swings the legs and arms while the animator's "Speed_f" says it walks: one
// full stride (two steps) per kStride metres walked. The stride keeps time
// always but poses the limbs only where they may be seen: headless nothing is
// drawn, and a walker out of sight (Ai_Man::InSight) is left as it was until it
// comes into view.
class PedestrianStride : public fc::Component {
public:
    fc::Ref<fc::Animator> animator;
    fc::Ref<Ai_Man> walker;
    std::array<fc::Ref<fc::Transform>, 4> limbs;  // left leg, right leg, left arm, right arm

    static constexpr float kStride = 1.3f;
    static constexpr float kSwing = 28.0f;

    void Update() override {
        if (!animator || !walker) return;
        const bool walking = animator->GetFloat(Ai_Man::kSpeed) > 0.05f;
        if (walking) phase_ += walker->speedMove / kStride * 6.2831853f;
        if (!fc::Camera::drawing() || !walker->InSight()) return;
        const float swing = walking ? std::sin(phase_) * kSwing : 0.0f;
        const float signs[4] = {1, -1, -0.8f, 0.8f};
        for (size_t i = 0; i < limbs.size(); ++i)
            if (limbs[i]) limbs[i]->setLocalEulerAngles({swing * signs[i], 0, 0});
    }

private:
    float phase_ = 0.0f;
};

// Removes its object kBodyLifetime seconds after it starts.
class Fade : public fc::Component {
public:
    void Start() override { fc::Destroy(&gameObject(), kBodyLifetime); }
};

// A blood splash: a burst in the air and a pool on the ground beneath it (it
// is spawned 0.8 above the feet), gone after a while.
fc::Prefab BloodSplash(const char* path, Color pool) {
    return fc::Prefab(path, [pool](fc::GameObject& root) {
        auto* burst = root.AddComponent<fc::ParticleSystem>();
        ApplyLook(*burst, EffectLook::Blood);
        burst->loop = false;
        Shape(PrimitiveType::Cylinder, "pool", pool, root.transform(), {0, -0.78f, 0}, {1.3f, 0.01f, 1.0f});
        Shape(PrimitiveType::Cylinder, "drops", pool, root.transform(), {0.5f, -0.785f, 0.45f}, {0.4f, 0.01f, 0.35f});
        root.AddComponent<Fade>();
    });
}

// The limp body a model leaves: its height, build, skin tone and lower clothes;
// the shirt comes from the dead figure through the MaterialChanger.
fc::Prefab RagdollFor(const std::string& name, const Figure& f) {
    return fc::Prefab(name, [f](fc::GameObject& root) {
        fc::RagdollShape shape = fc::RagdollShape::Humanoid(f.height, f.build, f.skin, f.lower);
        shape.worldOnly = true;  // the fire engine drives on over a body in the street
        fc::Ragdoll* body = fc::BuildRagdoll(root, shape, f.shirt);
        body->lifetime = kBodyLifetime;
        root.AddComponent<MaterialChanger>()->meshObj = dynamic_cast<fc::SkinnedMeshRenderer*>(body->skin.get());
    });
}

// A limb hanging from a joint: the joint turns, the part hangs below it.
fc::Transform& Limb(fc::Transform& root, const std::string& name, Vector3 joint, Vector3 size, Color color) {
    fc::GameObject* pivot = Child(name, root, joint);
    Shape(PrimitiveType::Cube, name + "_part", color, pivot->transform(), {0, -size.y * 0.5f, 0}, size);
    return pivot->transform();
}

void BuildPedestrian(fc::GameObject& root, int model) {
    const Figure& f = kFigures[static_cast<size_t>(model - 1) % kFigures.size()];
    fc::Transform& t = root.transform();
    const float k = f.height / 1.8f;
    const float w = f.build;

    // Shots and sight lines pass a pedestrian by: gunfire does not hurt people in the street, and a
    // walker in the way must not soak up the bullets meant for a cop or hide one from view.
    root.setLayer(fc::Layers::IgnoreRaycast);
    auto* ai = root.AddComponent<Ai_Man>();
    auto* cc = root.AddComponent<fc::CharacterController>();
    cc->height = f.height;
    cc->radius = 0.28f * w;
    cc->center = {0, f.height * 0.5f, 0};
    cc->stepOffset = 0.3f;
    // A vehicle is never held up by a pedestrian: its trigger below meets the vehicle, and the death follows.
    cc->blocksBodies = false;
    // A little wider than the body, so a vehicle meets it before the body blocks the vehicle. It
    // starts a little above the soles, clear of the ground underfoot, so the pavement and the road
    // are not touched every step (a vehicle's sides reach lower), and it leaves the marker layers
    // to the body: the spawn points are met once, by the controller.
    auto* touch = root.AddComponent<fc::CapsuleCollider>();
    touch->isTrigger = true;
    touch->setRadius(kTouchRadius);
    touch->setHeight(f.height - kTouchAboveSoles);
    touch->setCenter({0, kTouchAboveSoles + (f.height - kTouchAboveSoles) * 0.5f, 0});
    touch->setExcludeLayers(fc::Layers::SensorLayers);

    auto* animator = root.AddComponent<fc::Animator>();
    animator->AddParameter(Ai_Man::kSpeed, fc::AnimatorControllerParameterType::Float);
    animator->AddState("Idle", 2.0f);
    animator->AddState("Walk", 1.0f);
    animator->AddTransition("Idle", "Walk").When(Ai_Man::kSpeed, fc::AnimatorConditionMode::Greater, 0.1f);
    animator->AddTransition("Walk", "Idle").When(Ai_Man::kSpeed, fc::AnimatorConditionMode::Less, 0.1f);

    // The figure, feet at the root: legs from the hips, the shirt (the skin a
    // ragdoll takes) over the chest, arms from the shoulders, the head.
    const float hip = 0.5f * f.height;
    const float shoulder = 0.81f * f.height;
    const float legLength = hip - 0.06f;
    const Color legColour = f.woman ? Color{f.skin.r * 0.85f, f.skin.g * 0.85f, f.skin.b * 0.85f, 1} : f.lower;
    auto* stride = root.AddComponent<PedestrianStride>();
    stride->animator = animator;
    stride->walker = ai;
    for (int side = 0; side < 2; ++side) {
        const float x = (side == 0 ? -0.1f : 0.1f) * w;
        fc::Transform& leg =
            Limb(t, side == 0 ? "leg_l" : "leg_r", {x, hip, 0}, {0.15f * w, legLength, 0.17f}, legColour);
        Shape(PrimitiveType::Cube, "shoe", kShoe, leg, {0, -legLength - 0.03f, 0.04f}, {0.14f * w, 0.07f, 0.26f});
        stride->limbs[static_cast<size_t>(side)] = &leg;
    }
    const float chest = shoulder - hip + 0.04f;
    fc::GameObject* shirt = fc::GameObject::Create("shirt");
    shirt->transform().SetParent(&t, false);
    shirt->transform().setLocalPosition({0, hip + chest * 0.5f, 0});
    shirt->transform().setLocalScale({0.42f * w, chest, 0.24f * std::max(w, 1.0f)});
    auto* skin =
        shirt->AddComponent<fc::SkinnedMeshRenderer>(fc::Material::Create("shirt" + std::to_string(model), f.shirt));
    skin->sharedMesh = fc::Mesh::Primitive(PrimitiveType::Cube);
    if (f.woman)
        Shape(PrimitiveType::Cube, "skirt", f.lower, t, {0, hip - 0.12f * k, 0}, {0.46f * w, 0.34f * k, 0.3f});
    else
        Shape(PrimitiveType::Cube, "belt", f.lower, t, {0, hip, 0}, {0.42f * w, 0.1f, 0.25f});
    const float armLength = 0.33f * f.height;
    for (int side = 0; side < 2; ++side) {
        const float x = (side == 0 ? -1.0f : 1.0f) * (0.21f * w + 0.06f);
        fc::Transform& arm =
            Limb(t, side == 0 ? "arm_l" : "arm_r", {x, shoulder - 0.03f, 0}, {0.1f, armLength, 0.12f}, f.shirt);
        Shape(PrimitiveType::Sphere, "hand", f.skin, arm, {0, -armLength - 0.04f, 0}, {0.09f, 0.1f, 0.09f});
        stride->limbs[static_cast<size_t>(2 + side)] = &arm;
    }
    const float headY = f.height - 0.13f * k;
    Shape(PrimitiveType::Cylinder, "neck", f.skin, t, {0, shoulder + 0.03f, 0}, {0.1f, 0.05f, 0.1f});
    Shape(PrimitiveType::Sphere, "head", f.skin, t, {0, headY, 0}, {0.22f * k, 0.26f * k, 0.23f * k});
    Shape(PrimitiveType::Sphere, "hair", f.hair, t, {0, headY + 0.05f * k, -0.02f}, {0.24f * k, 0.18f * k, 0.25f * k});
    if (f.woman)
        Shape(PrimitiveType::Cube, "long_hair", f.hair, t, {0, headY - 0.12f * k, -0.09f * k},
              {0.22f * k, 0.3f * k, 0.06f});

    // The death before the health: it must see a shot below zero before the health resets it to zero.
    auto* death = root.AddComponent<Death_man>();
    death->ai_Man = ai;
    death->man = &root;
    death->woman = f.woman;
    death->BotRagDoll = RagdollFor("ragdoll_man" + std::to_string(model), f);
    root.AddComponent<Player>()->isBot = true;
}

}  // namespace

void RegisterPedestrians() {
    for (int n = 1; n <= Assets::kManModels; ++n) {
        const std::string path = Assets::Man + std::to_string(n);
        fc::Resources::Register(path, fc::Prefab(path, [n](fc::GameObject& root) { BuildPedestrian(root, n); }));
    }
    fc::Resources::Register(Assets::ManRagdoll, RagdollFor(Assets::ManRagdoll, kFigures[0]));
    fc::Resources::Register(Assets::BloodMan, BloodSplash(Assets::BloodMan, {0.45f, 0.02f, 0.02f, 1}));
    fc::Resources::Register(Assets::BloodWoman, BloodSplash(Assets::BloodWoman, {0.5f, 0.03f, 0.04f, 1}));
}

}  // namespace firecity::content
