// The location piece: InitScene with an entry for every location; the chosen
// one is built when the scene starts.
#include "content/game_scene/context.h"
#include "content/location/city_layout.h"
#include "content/location/location_builder.h"
#include "engine/scene/world.h"
#include "game/flow/init_scene.h"

namespace firecity::content {

void BuildLocationPiece(GameSceneContext& scene) {
    fc::GameObject* bootstrap = fc::GameObject::Create("InitScene");
    auto* init = bootstrap->AddComponent<InitScene>();
    const LocationLinks links{scene.missionText, scene.hud, scene.furnishTown};
    for (const LocationSettings& settings : Locations()) init->locationData.push_back(MakeLocation(settings, links));
}

}  // namespace firecity::content
