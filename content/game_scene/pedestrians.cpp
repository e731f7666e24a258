// The pedestrians piece: the pedestrian spawner "res_man" rides with the fire
// engine. Its sphere is smaller than the 40 m at which a pedestrian is let go,
// so one made at its edge walks a while before it is removed, and larger than
// the 10 m inside which no one is made, so people appear a little way off,
// not at the player's feet. Sixteen slots keep about sixteen people around.
// The spawner and the points are made with the town, once the town's own
// things are laid, unless pedestrians are off (pedestrians.h).
#include "content/game_scene/pedestrians.h"

#include "content/game_scene/context.h"
#include "content/location/city_layout.h"
#include "content/location/location_builder.h"
#include "content/names.h"
#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/city/res_man.h"

namespace firecity::content {
namespace {

constexpr float kSpawnSphere = 32.0f;
constexpr int kPedestrians = 16;

bool g_on = true;

}  // namespace

void SetPedestrians(bool on) {
    g_on = on;
}

bool PedestriansOn() {
    return g_on;
}

void ResetPedestrians() {
    g_on = true;
}

void BuildPedestriansPiece(GameSceneContext& scene) {
    if (!g_on) return;
    fc::Ref<fc::GameObject> engine = scene.engine.root;
    auto furnished = std::move(scene.furnishTown);
    scene.furnishTown = [furnished, engine](const CityLayout& layout, fc::GameObject& town) {
        if (furnished) furnished(layout, town);
        BuildPedestrianPoints(layout, town.transform());
        if (!engine) return;
        fc::GameObject* spawner = fc::GameObject::Create(Names::ResMan);
        spawner->transform().SetParent(&engine->transform(), false);
        spawner->transform().setLocalPosition({0, 1.0f, 0});
        spawner->setLayer(fc::Layers::IgnoreRaycast);
        auto* sphere = spawner->AddComponent<fc::SphereCollider>();
        sphere->isTrigger = true;
        sphere->setRadius(kSpawnSphere);
        sphere->setExcludeLayers(MarkerLayers::AllBut(MarkerLayers::ManPoints));  // the spawn points alone
        spawner->AddComponent<Res_Man>()->man.assign(kPedestrians, 0);
    };
}

}  // namespace firecity::content
