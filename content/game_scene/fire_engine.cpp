#include "content/game_scene/fire_engine.h"

#include <string>

#include "content/build_kit.h"
#include "content/effect_looks.h"
#include "content/game_scene/context.h"
#include "content/game_scene/water_jet_look.h"
#include "content/models/fire_engine_model.h"
#include "content/names.h"
#include "content/prefabs/pickups.h"
#include "content/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/kits/car_camera.h"
#include "engine/kits/car_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"
#include "game/firetruck/move_player.h"
#include "game/firetruck/reswater.h"
#include "game/flow/screen_fader.h"

namespace firecity::content {
namespace {

constexpr fc::Color kChrome{0.8f, 0.8f, 0.82f, 1};
constexpr fc::Color kTyre{0.08f, 0.08f, 0.08f, 1};

fc::WheelCollider* Wheel(fc::Transform& body, const std::string& name, fc::Vector3 position,
                         fc::Ref<fc::Transform>& mesh) {
    fc::GameObject* go = Child(name, body, position);
    auto* wheel = go->AddComponent<fc::WheelCollider>();
    wheel->radius = 0.5f;
    wheel->suspensionDistance = 0.25f;
    wheel->mass = 40.0f;
    wheel->suspensionSpring.spring = 200000.0f;
    wheel->suspensionSpring.damper = 12000.0f;
    wheel->suspensionSpring.targetPosition = 0.5f;
    wheel->sidewaysFriction.stiffness = 1.6f;
    wheel->forwardFriction.stiffness = 1.4f;
    mesh = &Shape(fc::PrimitiveType::Cylinder, name + "_mesh", kTyre, body, position, {1.0f, 0.2f, 1.0f}, {0, 0, 90})
                ->transform();
    DressWheel(*mesh.get());
    return wheel;
}

}  // namespace

FireEngineParts BuildFireEngine() {
    FireEngineParts parts;
    fc::GameObject* root = fc::GameObject::Create(Names::CarPlayer);
    parts.root = root;
    root->setTag(Tags::Player);
    fc::Transform& t = root->transform();

    auto* body = root->AddComponent<fc::Rigidbody>();
    body->setMass(1500.0f);
    body->angularDrag = 0.5f;
    auto* hull = root->AddComponent<fc::BoxCollider>();
    hull->setCenter({0, 1.45f, 0});
    hull->setSize({2.4f, 1.6f, 7.0f});
    root->AddComponent<Cameras>();

    BuildFireEngineBody(t);

    auto* controller = root->AddComponent<fc::CarController>();
    auto* hum = root->AddComponent<fc::AudioSource>();
    hum->clip = MakeSound(Recipe::Hum, "engine_hum", 2.0f);
    hum->loop = true;
    hum->playOnAwake = false;  // the controller starts it while it drives
    hum->volume = 0.35f;
    controller->engineSound = hum;
    controller->FrontLeftWheelCollider =
        Wheel(t, "wheel_fl", {-1.05f, 0.55f, 2.3f}, controller->FrontLeftWheelTransform);
    controller->FrontRightWheelCollider =
        Wheel(t, "wheel_fr", {1.05f, 0.55f, 2.3f}, controller->FrontRightWheelTransform);
    controller->RearLeftWheelCollider =
        Wheel(t, "wheel_rl", {-1.05f, 0.55f, -2.3f}, controller->RearLeftWheelTransform);
    controller->RearRightWheelCollider =
        Wheel(t, "wheel_rr", {1.05f, 0.55f, -2.3f}, controller->RearRightWheelTransform);
    controller->COM = &Child("COM", t, {0, 0.8f, 0.2f})->transform();
    controller->maxspeed = 37.0f;
    // Up to its top speed in about two seconds on the flat: a fire engine in a game, not a lorry.
    controller->engineTorque = 5000.0f;

    // Beacon lamps on the cab roof; the driving controller blinks them.
    const fc::Color lampColors[2] = {{1, 0.1f, 0.1f, 1}, {0.2f, 0.35f, 1, 1}};
    for (int i = 0; i < 2; ++i) {
        fc::GameObject* lamp = Shape(fc::PrimitiveType::Sphere, "migalka" + std::to_string(i), lampColors[i], t,
                                     {i == 0 ? -0.7f : 0.7f, 3.0f, 2.7f}, {0.35f, 0.35f, 0.35f});
        auto* light = lamp->AddComponent<fc::Light>();
        light->type = fc::LightType::Point;
        light->color = lampColors[i];
        // A pool of flashing light on the engine and the street right round it; a wider
        // reach would shade half the screen for a glow a player barely sees by day.
        light->range = 7.0f;
        light->intensity = 3.5f;
        parts.lamps[static_cast<size_t>(i)] = lamp;
    }

    // The roof nozzle: its rest pose looks ahead and a little down.
    fc::GameObject* turret = Child("nozzle_base", t, {0, 2.7f, -2.6f});
    Shape(fc::PrimitiveType::Cylinder, "turret", kChrome, turret->transform(), {0, -0.1f, 0}, {0.6f, 0.1f, 0.6f});
    parts.nozzleRest = Child("nozzle_rest", turret->transform(), {0, 0.2f, 0}, {20, 0, 0});
    parts.nozzle = Child("nozzle", turret->transform(), {0, 0.2f, 0}, {20, 0, 0});
    Shape(fc::PrimitiveType::Cylinder, "barrel", kChrome, parts.nozzle->transform(), {0, 0, 0.6f}, {0.18f, 0.6f, 0.18f},
          {90, 0, 0});
    parts.jet = Child("fx_water", parts.nozzle->transform(), {0, 0, 1.2f});
    parts.jet->setTag(Tags::WaterJet);
    // A dense stream of bright droplets that read as water at any distance, and a mist around it.
    auto* spray = parts.jet->AddComponent<fc::ParticleSystem>();
    ApplyLook(*spray, EffectLook::WaterJet);
    spray->emissionRate = 320.0f;
    spray->maxParticles = 700;
    spray->startSize = 0.32f;
    spray->endSizeScale = 3.0f;
    spray->spreadAngle = 2.0f;
    spray->startColor = {0.85f, 0.93f, 1.0f, 0.95f};
    spray->endColor = {0.95f, 0.98f, 1.0f, 0.25f};
    fc::GameObject* mist = Effect(parts.jet->transform(), "mist", EffectLook::WaterJet, {});
    auto* fine = mist->GetComponent<fc::ParticleSystem>();
    fine->emissionRate = 90.0f;
    fine->startSize = 0.6f;
    fine->endSizeScale = 4.0f;
    fine->spreadAngle = 6.0f;
    fine->startSpeed = 16.0f;
    fine->startColor = {0.9f, 0.95f, 1.0f, 0.35f};
    fine->endColor = {1, 1, 1, 0};
    // Where it lands it splashes: a looping spray kept at the end of the droplets' arc.
    fc::GameObject* splash = Effect(t, "jet_splash", EffectLook::Splash, {});
    auto* splashFx = splash->GetComponent<fc::ParticleSystem>();
    splashFx->loop = true;
    splashFx->burstCount = 0;
    splashFx->emissionRate = 80.0f;
    splashFx->startSize = 0.45f;
    splashFx->maxParticles = 200;
    splash->SetActive(false);
    auto* landing = parts.jet->AddComponent<JetSplash>();
    landing->splash = splash;
    landing->ownBody = body;
    landing->speed = spray->startSpeed;
    landing->gravity = 9.81f * spray->gravityModifier;
    auto* stream = parts.jet->AddComponent<fc::BoxCollider>();
    stream->isTrigger = true;
    stream->setCenter({0, 0, 8.0f});
    stream->setSize({1.6f, 1.6f, 16.0f});
    // Heard while the jet is shown, like its spray.
    auto* hiss = parts.jet->AddComponent<fc::AudioSource>();
    hiss->clip = MakeSound(Recipe::Hiss, "water_hiss", 2.0f);
    hiss->loop = true;
    hiss->volume = 0.4f;
    parts.jet->SetActive(false);

    parts.jetControl = parts.nozzle->AddComponent<Move_player>();
    parts.jetControl->fx_water = parts.jet;
    parts.jetControl->view = parts.nozzleRest;
    parts.jetControl->body = &t;
    // Full joystick travel turns the nozzle about 40 degrees a second.
    parts.jetControl->speedRotation = 40.0f;

    // Camera anchors: 0 low chase, 1 high, 3 behind the engine, 5 and 6 at the nozzle on foot.
    parts.views[0] = Child("View0", t, {0, 3.5f, -9.0f}, {12, 0, 0});
    parts.views[1] = Child("View1", t, {0, 22.0f, -14.0f}, {50, 0, 0});
    parts.views[2] = Child("View2", t, {0, 3.0f, 1.5f});
    parts.views[3] = Child("View3", t, {0, 1.0f, 0});
    parts.views[4] = Child("View4", t, {0, 3.0f, 1.5f});
    parts.views[5] = Child("View5", parts.nozzle->transform(), {0, 0, 0});
    parts.views[6] = Child("View6", parts.nozzle->transform(), {0, 0.6f, -0.8f});

    parts.player = Shape(fc::PrimitiveType::Capsule, "Player", {0.95f, 0.75f, 0.1f, 1}, t, {-2.0f, 1.0f, 1.5f},
                         {0.6f, 0.9f, 0.6f});
    parts.detector = Child("player_detected", t, {0, 1.0f, 0});

    // Water pickups appear on the lanes as the engine passes spawn points.
    fc::GameObject* spawner = Child("res_water", t, {0, 1.0f, 0});
    auto* area = spawner->AddComponent<fc::SphereCollider>();
    area->isTrigger = true;
    area->setRadius(25.0f);
    spawner->setLayer(fc::Layers::IgnoreRaycast);                           // ray casts look past it
    area->setExcludeLayers(MarkerLayers::AllBut(MarkerLayers::CarPoints));  // it looks for car points alone
    spawner->AddComponent<reswater>()->prefab = WaterPickup();
    return parts;
}

void BuildFireEnginePiece(GameSceneContext& scene) {
    Control* control = scene.control;
    FireEngineParts engine = BuildFireEngine();
    control->car_transform = &engine.root->transform();
    control->carcontroll = engine.root->GetComponent<fc::CarController>();
    control->Player = engine.player;
    control->player_detected = engine.detector;
    control->move_Player = engine.jetControl;
    control->migalka = {engine.lamps[0], engine.lamps[1]};
    for (fc::GameObject* v : engine.views) control->View.emplace_back(v);
    engine.jetControl->control = control;

    // One camera carries both view controllers: the chase camera while driving,
    // the follow camera on foot.
    fc::GameObject* rig = fc::GameObject::Create(Names::MainCamera);
    rig->setTag(Tags::MainCamera);
    auto* camera = rig->AddComponent<fc::Camera>();
    camera->farClipPlane = 600.0f;
    camera->fieldOfView = 60.0f;
    auto* follow = rig->AddComponent<Cam>();
    follow->setEnabled(false);
    // On foot the orbit stops in front of walls and the engine instead of looking out of them.
    follow->lineOfSightMask = fc::Physics::DefaultRaycastLayers;
    auto* chase = rig->AddComponent<fc::CarCamera>();
    chase->playerCar = &engine.root->transform();
    chase->distance = 12.0f;
    chase->height = 4.36f;
    rig->transform().setPosition({0, 6, -12});
    control->camera = rig;
    control->my_camera = follow;
    control->CarCamera = chase;
    engine.jetControl->cam = follow;

    // The fade from black when the scene opens.
    fc::GameObject* overlay = fc::CreatePrimitive(fc::PrimitiveType::Quad, "ScreenFader", fc::Color::black());
    overlay->transform().SetParent(&rig->transform(), false);
    overlay->transform().setLocalPosition({0, 0, 0.35f});
    overlay->transform().setLocalScale({2.0f, 1.2f, 1.0f});
    auto* screenFader = overlay->AddComponent<ScreenFader>();
    screenFader->fadeState = ScreenFader::FadeState::Out;
    screenFader->fadeSpeed = 1.5f;
    screenFader->fromInDelay = 0.2f;
    screenFader->fadeColor = fc::Color::black();
    control->screenFader = screenFader;

    scene.engine = engine;
    scene.camera = rig;
}

}  // namespace firecity::content
