#include "content/scenes.h"

#include <string>

#include "content/game_scene.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "game/flow/scene_names.h"

namespace firecity::content {
namespace {

fc::GameObject* MakeMainCamera(fc::Vector3 position, fc::Vector3 lookAt) {
    fc::GameObject* go = fc::GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->AddComponent<fc::Camera>();
    go->transform().setPosition(position);
    go->transform().LookAt(lookAt);
    return go;
}

void BuildMenuScene() {
    MakeMainCamera({0, 1, -10}, {0, 1, 0});
}

}  // namespace

void RegisterScenes() {
    fc::World& world = fc::World::Get();
    world.RegisterScene(std::string(Scenes::MainMenu), BuildMenuScene);
    world.RegisterScene(std::string(Scenes::GameMenu), BuildGameScene);
    world.RegisterScene(std::string(Scenes::SettingMenu), BuildMenuScene);
    world.RegisterScene(std::string(Scenes::Menu2), BuildMenuScene);
    world.RegisterScene(std::string(Scenes::Menu3), BuildMenuScene);
    world.RegisterScene(std::string(Scenes::Game1), BuildMenuScene);
}

std::string_view FirstScene() {
    return Scenes::GameMenu;
}

}  // namespace firecity::content
