#include "content/scenes.h"

#include <string>

#include "content/game_scene/game_scene.h"
#include "content/menus/menus.h"
#include "content/prefabs/catalogue.h"
#include "content/vehicle_mode/game1.h"
#include "engine/scene/world.h"
#include "game/flow/scene_names.h"

namespace firecity::content {

void RegisterScenes() {
    RegisterPrefabs();
    fc::World& world = fc::World::Get();
    world.RegisterScene(std::string(Scenes::MainMenu), BuildMainMenu);
    world.RegisterScene(std::string(Scenes::GameMenu), BuildGameScene);
    world.RegisterScene(std::string(Scenes::SettingMenu), BuildSettingMenu);
    world.RegisterScene(std::string(Scenes::Menu2), BuildMenu2);
    world.RegisterScene(std::string(Scenes::Menu3), BuildMenu3);
    world.RegisterScene(std::string(Scenes::Game1), BuildGame1);
}

std::string_view FirstScene() {
    return Scenes::GameMenu;
}

}  // namespace firecity::content
