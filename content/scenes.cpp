/*
 * Ties scene names to the functions that build them. Prefabs are registered first, then the menus,
 * the playable scenes and the developers' scenes, with every builder wrapped so that the services
 * are made before the scene's own content.
 */
#include "content/scenes.h"

#include <string>

#include "content/dev_scenes.h"
#include "content/game_scene/game_scene.h"
#include "content/menus/menus.h"
#include "content/prefabs/catalogue.h"
#include "content/services.h"
#include "content/vehicle_mode/game1.h"
#include "engine/scene/world.h"
#include "game/flow/scene_names.h"

namespace firecity::content {

void RegisterScenes() {
    RegisterPrefabs();
    fc::World& world = fc::World::Get();
    // Every scene finds the services in place, made by whichever loads first.
    auto withServices = [](void (*build)()) {
        // The closure holds its own copy of the function pointer, so it stays valid after
        // RegisterScenes returns. BuildServices runs before each build and does nothing once the
        // advert controller exists.
        return [build] {
            BuildServices();
            build();
        };
    };
    world.RegisterScene(std::string(Scenes::MainMenu), withServices(BuildMainMenu));
    world.RegisterScene(std::string(Scenes::GameMenu), withServices(BuildGameScene));
    world.RegisterScene(std::string(Scenes::SettingMenu), withServices(BuildSettingMenu));
    world.RegisterScene(std::string(Scenes::Menu2), withServices(BuildMenu2));
    world.RegisterScene(std::string(Scenes::Menu3), withServices(BuildMenu3));
    world.RegisterScene(std::string(Scenes::Game1), withServices(BuildGame1));
    // For developers: the waypoint walkers' demonstration and the advert test panel.
    world.RegisterScene(kWaypointDemoScene, withServices(BuildWaypointDemo));
    world.RegisterScene(kAdvertTestScene, withServices(BuildAdvertTest));
    world.RegisterScene(kCanvasDemoScene, withServices(BuildCanvasDemo));
}

std::string_view FirstScene() {
    // Must be one of the names registered above.
    return Scenes::MainMenu;
}

}  // namespace firecity::content
