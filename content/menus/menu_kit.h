#pragma once
// What the menu scenes share: the sky and skyline behind them, the fade from
// black they open with, sliders and switches built from images, the star
// pictures of the level buttons, and the loading cover.
//
//   fc::GameObject& canvas = *MakeCanvas("Menu", 0);
//   MenuBackdrop(canvas, sky);
//   fc::Slider* volume = MakeSlider(panel, "master_volume", place, 0, 1);
//   OpenWithFade();
#include <string>
#include <vector>

#include "content/ui_factory.h"
#include "engine/ui/sprite.h"

namespace fc {
class GameObject;
class Slider;
class Toggle;
}  // namespace fc

namespace firecity::content {

struct Sky {
    fc::Color top{0.12f, 0.16f, 0.32f, 1};
    fc::Color horizon{0.85f, 0.45f, 0.25f, 1};
};

// A sky from top to horizon and a dark skyline along the bottom of the parent.
void MenuBackdrop(fc::GameObject& parent, const Sky& sky, uint32_t seed = 3);
// A small picture of a town: its sky and a row of its building colours and heights.
void TownPicture(fc::GameObject& parent, const Place& place, const Sky& sky, const std::vector<fc::Color>& colors,
                 float minHeight, float maxHeight, uint32_t seed);

// A horizontal slider: a track, a fill and a handle.
fc::Slider* MakeSlider(fc::GameObject& parent, const std::string& name, const Place& place, float min, float max,
                       bool wholeNumbers = false);
// A switch: a box that shows a check mark while on, with a label beside it.
fc::Toggle* MakeToggle(fc::GameObject& parent, const std::string& name, const Place& place, const std::string& label);

// Pictures of a level's rating: 0 to 3 gold stars of three, and (entry 4) a locked level.
const std::vector<fc::SpritePtr>& StarPictures();

// A cover over everything with "LOADING...", hidden until a scene change shows it.
fc::GameObject* MakeLoadingCover(fc::GameObject& canvas);
// The scene opens from black: a fade over every canvas that clears by itself.
void OpenWithFade();

}  // namespace firecity::content
