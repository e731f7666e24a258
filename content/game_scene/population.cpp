// The population piece: what makes the town around the player live. The
// traffic spawner "res_car" rides with the fire engine, its sphere reaching
// just past the distance at which a car is out of sight; the engine gets its
// health (Damage_car) with a trigger of its own a little wider than its hull,
// and the HUD's top bar shows that health. The camera's far clip, the fog
// that hides the edge and the sweep of the traffic spawner are chosen
// together (see kFarClip).
#include "content/game_scene/context.h"
#include "content/names.h"
#include "content/sounds.h"
#include "content/ui_factory.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "game/city/res_car.h"
#include "game/firetruck/control.h"
#include "game/firetruck/damage_car.h"

namespace firecity::content {
namespace {

// Traffic appears only out of sight: farther than 1.1 x the far clip from
// the spawner. The spawner sweeps cars beyond 140 m away, so a car must be
// born nearer than that or it is gone at the next sweep: a far clip of 120 m
// gives a birth ring from 132 m to the sphere's edge, just inside 140 m.
constexpr float kFarClip = 120.0f;
constexpr float kSpawnSphere = Res_Car::kSweepRange - 2.0f;  // a point touches it 1 m further out
// Fog thickens to the far clip, so buildings and cars fade in, never pop.
constexpr float kFogStart = 45.0f;
constexpr float kFogEnd = kFarClip - 10.0f;
// Enough cars that a drive across town always meets some, few enough to park beside.
constexpr int kTrafficCars = 24;

constexpr fc::Color kHealthBar{0.25f, 0.85f, 0.3f, 1};

}  // namespace

void BuildPopulationPiece(GameSceneContext& scene) {
    fc::GameObject& engine = *scene.engine.root;
    // The spec'd tag of the player's vehicles; "Player" is the body on foot.
    engine.setTag(Tags::Car);

    // The engine's own damage trigger: what touches it costs health.
    auto* skin = engine.AddComponent<fc::BoxCollider>();
    skin->isTrigger = true;
    skin->setCenter({0, 1.5f, 0.1f});
    skin->setSize({2.8f, 2.4f, 7.4f});
    auto* damage = engine.AddComponent<Damage_car>();
    auto* thud = engine.AddComponent<fc::AudioSource>();
    thud->playOnAwake = false;
    thud->volume = 0.5f;
    damage->damage_audio = thud;
    damage->hit = NamedLoop("explosion", 0.25f);

    fc::GameObject* spawner = fc::GameObject::Create(Names::ResCar);
    spawner->transform().SetParent(&engine.transform(), false);
    spawner->transform().setLocalPosition({0, 1.0f, 0});
    spawner->setLayer(fc::Layers::IgnoreRaycast);
    auto* sphere = spawner->AddComponent<fc::SphereCollider>();
    sphere->isTrigger = true;
    sphere->setRadius(kSpawnSphere);
    spawner->AddComponent<Res_Car>()->maxaicars = kTrafficCars;

    if (auto* camera = scene.camera->GetComponent<fc::Camera>()) camera->farClipPlane = kFarClip;
    fc::RenderSettings::fog = true;
    fc::RenderSettings::fogMode = fc::FogMode::Linear;
    fc::RenderSettings::fogStartDistance = kFogStart;
    fc::RenderSettings::fogEndDistance = kFogEnd;

    // The bar under the clock is the engine's health (the fire's own bar hangs over the fire).
    if (Control* control = scene.control; control->life_bar) {
        if (auto* bar = control->life_bar->GetComponent<fc::Image>()) bar->color = kHealthBar;
        if (fc::Transform* frame = control->life_bar->transform().parent())
            MakeText(frame->gameObject(), "life_label", {kLeft, {-70, 0}, {64, 20}}, "ENGINE", 16, fc::Color::white(),
                     fc::TextAnchor::MiddleRight);
    }
}

}  // namespace firecity::content
