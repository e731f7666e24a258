// The population piece: what makes the town around the player live. The
// traffic spawner "res_car" rides with the fire engine, its sphere reaching
// just past the distance at which a car is out of sight; the engine gets its
// health (Damage_car) with a trigger of its own a little wider than its hull,
// and the HUD's top bar shows that health. The camera's far clip, the fog
// that hides the edge and the sweep of the traffic spawner are chosen
// together (see kViewDistance).
#include "content/game_scene/context.h"
#include "content/location/town_life.h"
#include "content/names.h"
#include "content/sounds.h"
#include "content/ui_factory.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "game/city/res_car.h"
#include "game/firetruck/control.h"
#include "game/firetruck/damage_car.h"

namespace firecity::content {
namespace {

// The traffic spawner's sphere reaches just inside the sweep: a point touches it 1 m further out.
constexpr float kSpawnSphere = Res_Car::kSweepRange - 2.0f;
// The traffic limit of the shipped scene, the spawner's sphere 138 m round the fire engine: a drive
// across town meets cars on most streets and a queue at some lights, and the lanes do not jam
// (a mission's time allows for the drive: over seeds 1 to 12 the autopilot wins the first three
// missions with ten cars in ten towns of twelve, against eleven with none).
constexpr int kTrafficCars = 10;

constexpr fc::Color kHealthBar{0.25f, 0.85f, 0.3f, 1};

}  // namespace

void BuildPopulationPiece(GameSceneContext& scene) {
    fc::GameObject& engine = *scene.engine.root;
    // Every vehicle the player drives is tagged "car"; "Player" is the body on foot.
    engine.setTag(Tags::car);

    // The engine's own damage trigger, a skin a little wider than its hull: what touches it costs
    // health. It sits on a child that shots and sight lines look past, and passes its contacts on.
    auto* damage = engine.AddComponent<Damage_car>();
    fc::GameObject* skinObject = fc::GameObject::Create("damage_skin");
    skinObject->transform().SetParent(&engine.transform(), false);
    skinObject->setLayer(fc::Layers::IgnoreRaycast);
    auto* skin = skinObject->AddComponent<fc::BoxCollider>();
    skin->isTrigger = true;
    skin->setCenter({0, 1.5f, 0.1f});
    skin->setSize({2.8f, 2.4f, 7.4f});
    skinObject->AddComponent<DamageSkin>()->owner = damage;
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
    sphere->setExcludeLayers(MarkerLayers::AllBut(MarkerLayers::CarPoints));  // it looks for car points alone
    spawner->AddComponent<Res_Car>()->maxaicars = kTrafficCars;

    // Out of sight is beyond the far clip (the location's haze ends before it).
    if (auto* camera = scene.camera->GetComponent<fc::Camera>()) camera->farClipPlane = kViewDistance;

    // The bar under the clock is the engine's health (the fire's own bar hangs over the fire).
    if (Control* control = scene.control; control->life_bar) {
        if (auto* bar = control->life_bar->GetComponent<fc::Image>()) bar->color = kHealthBar;
        if (fc::Transform* frame = control->life_bar->transform().parent())
            MakeText(frame->gameObject(), Names::LifeLabel, {kLeft, {-104, 0}, {64, 20}}, "ENGINE", 16,
                     fc::Color::white(), fc::TextAnchor::MiddleRight);
    }
}

}  // namespace firecity::content
