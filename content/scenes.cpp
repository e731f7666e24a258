#include "content/scenes.h"

#include <string>

#include "content/game_scene.h"
#include "content/ui_factory.h"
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

// The menus that are still to come: a title and a way back into the fire engine, so
// no button of the game leads to an empty screen.
void BuildStandInMenu(const std::string& title, const std::string& subtitle) {
    MakeMainCamera({0, 1, -10}, {0, 1, 0});
    fc::GameObject& canvas = *MakeCanvas("Menu", 0);
    fc::GameObject* panel = MakePanel(canvas, "panel", {kCenter, {0, 0}, {560, 300}}, {0.05f, 0.06f, 0.1f, 0.85f});
    MakeText(*panel, "Title", {kTop, {0, -30}, {520, 70}}, title, 48, {1.0f, 0.55f, 0.2f, 1});
    MakeText(*panel, "Subtitle", {kTop, {0, -104}, {520, 40}}, subtitle, 24);
    MakeButton(*panel, "play_btn", {kBottom, {0, 36}, {300, 64}}, "TO THE FIRE ENGINE",
               [] { fc::SceneManager::LoadScene(std::string(Scenes::GameMenu)); }, {0.85f, 0.2f, 0.1f, 0.95f});
}

void BuildMenuScene() {
    BuildStandInMenu("FIRE CITY", "Fires are burning all over town.");
}

void BuildWorkshopScene() {
    BuildStandInMenu("WORKSHOP", "The workshop opens soon.");
}

void BuildCombatScene() {
    BuildStandInMenu("FIRE CITY", "This part of town is closed for now.");
}

}  // namespace

void RegisterScenes() {
    fc::World& world = fc::World::Get();
    world.RegisterScene(std::string(Scenes::MainMenu), BuildMenuScene);
    world.RegisterScene(std::string(Scenes::GameMenu), BuildGameScene);
    world.RegisterScene(std::string(Scenes::SettingMenu), BuildWorkshopScene);
    world.RegisterScene(std::string(Scenes::Menu2), BuildCombatScene);
    world.RegisterScene(std::string(Scenes::Menu3), BuildCombatScene);
    world.RegisterScene(std::string(Scenes::Game1), BuildCombatScene);
}

std::string_view FirstScene() {
    return Scenes::GameMenu;
}

}  // namespace firecity::content
