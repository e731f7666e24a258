#pragma once
// The game's icons, drawn in code as sprite drawings (fc::SpriteMark), so no
// image files are needed: the joystick knob, the weapons, the radar's fire
// and water blips, the steering wheel.
//
//   radar->fire = MakeIcon("blip_fire", Icon::Fire, {1.0f, 0.2f, 0.1f, 1});
//   MakeImage(hud, "knob", place, colour, MakeIcon("knob", Icon::Joystick));
//
// A new icon: a value in Icon and its marks in IconDrawing (icons.cpp), laid
// out in the unit square, y down.
#include <string>
#include <vector>

#include "engine/ui/sprite.h"

namespace firecity::content {

enum class Icon { Joystick, Bullet, Pistol, Rifle, Shotgun, Grenade, Fire, Water, Blip, Steering };

std::vector<fc::SpriteMark> IconDrawing(Icon icon);
fc::SpritePtr MakeIcon(const std::string& name, Icon icon, fc::Color tint = fc::Color::white());

}  // namespace firecity::content
