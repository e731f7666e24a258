/*
 * Builds a whole scene from two strings: a camera, a canvas and one panel with the title, the
 * subtitle and a button that loads the GameMenu scene.
 */
#include "content/build_kit.h"
#include "content/menus/menus.h"
#include "content/names.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "engine/scene/world.h"
#include "game/flow/scene_names.h"

namespace firecity::content {

void BuildStandInMenu(const std::string& title, const std::string& subtitle) {
    MainCamera({0, 1, -10}, {0, 1, 0});
    fc::GameObject& canvas = *MakeCanvas("Menu", 0);
    fc::GameObject* panel = MakePanel(canvas, "panel", {kCenter, {0, 0}, {560, 300}}, theme::kPanel);
    MakeText(*panel, Names::Title, {kTop, {0, -30}, {520, 70}}, title, 48, theme::kTitle);
    MakeText(*panel, "Subtitle", {kTop, {0, -104}, {520, 40}}, subtitle, theme::kTextSize);
    fc::GameObject* play = MakeButton(
        *panel, Names::PlayButton, {kBottom, {0, 36}, {300, 64}}, "TO THE FIRE ENGINE",
        [] { fc::SceneManager::LoadScene(std::string(Scenes::GameMenu)); }, theme::kAccent);
    // Submit is tied to the button and has no scene load of its own, so the destination is written
    // once, in the lambda above.
    AddHotkey(*play, Buttons::Submit);
}

}  // namespace firecity::content
