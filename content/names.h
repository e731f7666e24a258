#pragma once
// Object names shared by the scene builders and the autopilot, spelt once.
// Names and tags a game component looks up, and the asset paths of the
// prefab catalogue, live in game/flow/object_names.h (included here), since
// game code cannot see content/; everything else more than one file of
// content/ or app/ names goes here.
//
//   MakeButton(panel, Names::PlayButton, place, "PLAY", action);
//   fc::GameObject::Find(Names::WaterButton);
#include "game/flow/object_names.h"

namespace firecity::Names {

// Scene roots of the game scene.
inline constexpr const char* Control = "Control";
inline constexpr const char* MainCamera = "Main Camera";

// The HUD.
inline constexpr const char* PauseButton = "pause_btn";
inline constexpr const char* CamButton = "cam_btn";
inline constexpr const char* SettingsButton = "settings_btn";
inline constexpr const char* GetOutButton = "by_auto_btn";
inline constexpr const char* GetInButton = "move_btn";
inline constexpr const char* FillTankButton = "fill_tank_btn";
inline constexpr const char* WaterButton = "water_btn";
inline constexpr const char* JoystickKnob = "joystick_knob";

// The on-foot HUD and the weapon shop.
inline constexpr const char* CombatShopButton = "combat_shop_btn";
inline constexpr const char* CloseShopButton = "close_shop_btn";
inline constexpr const char* TutorNextButton = "tutor_next";
inline constexpr const char* TutorCloseButton = "tutor_close";
inline constexpr const char* FireButton = "fire_btn";
inline constexpr const char* WalkKnob = "walk_knob";
inline constexpr const char* ShopPanel = "SHOP";
inline constexpr const char* CombatTutor = "tutor";

// The panels and their buttons.
inline constexpr const char* PauseMenu = "pause_menu";
inline constexpr const char* PlayButton = "play_btn";  // play on, next mission, or into the game from a menu
inline constexpr const char* ReplayButton = "replay_btn";
inline constexpr const char* ShopButton = "shop_btn";
inline constexpr const char* ExitButton = "exit_btn";
inline constexpr const char* OkButton = "OK";  // a tutorial page's
inline constexpr const char* Title = "Title";
inline constexpr const char* Label = "Text";  // the label child of a pad or button

}  // namespace firecity::Names
