#pragma once
// Object names shared by the scene builders and the autopilot, spelt once.
// Names and tags a game component looks up, and the asset paths of the
// prefab catalogue, live in game/flow/object_names.h (included here), since
// game code cannot see content/; everything else more than one file of
// content/ or app/ names goes here.
//
//   MakeButton(panel, Names::PlayButton, place, "PLAY", action);
//   fc::GameObject::Find(Names::WaterButton);
#include <string>
#include <string_view>

#include "engine/scene/layers.h"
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
inline constexpr const char* LifeLabel = "life_label";  // names the vehicle whose health the bar shows
inline constexpr const char* WaterButton = "water_btn";
inline constexpr const char* JoystickKnob = "joystick_knob";
inline constexpr const char* SteeringWheel = "steering_wheel";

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

// The menus: the main menu's pages, the workshop, the options screen.
inline constexpr const char* MainPage = "MainPage";
inline constexpr const char* LocationsPage = "LocationsPage";
inline constexpr const char* LevelPage = "LevelPage";
inline constexpr const char* MenuPlayButton = "menu_play_btn";  // main page: on to the towns
inline constexpr const char* WorkshopButton = "workshop_btn";
inline constexpr const char* VehicleModeButton = "vehicle_mode_btn";
inline constexpr const char* OptionsButton = "options_btn";
inline constexpr const char* QuitButton = "quit_btn";
inline constexpr const char* BackButton = "back_btn";
inline constexpr const char* SurvivalToggle = "survival_toggle";
inline constexpr const char* LoadingCover = "loading";
inline constexpr const char* Money = "money";
inline std::string LocationButton(int location) {
    return "location_btn" + std::to_string(location);
}
inline std::string LevelButton(int level) {
    return "lvl_btn" + std::to_string(level);
}
inline std::string BuyButton(int slot) {
    return "buy_btn" + std::to_string(slot);
}
inline constexpr const char* BonusButton = "bonus_btn";
inline constexpr const char* RewardButton = "reward_btn";
inline constexpr const char* AdvertSoonerButton = "advert_sooner_btn";
inline constexpr const char* AdvertDueToggle = "advert_due_toggle";
inline constexpr const char* OptionsScreen = "options_screen";
inline constexpr const char* ResetKeysButton = "reset_keys_btn";
inline std::string KeyButton(std::string_view action) {
    return "key_" + std::string(action);
}

}  // namespace firecity::Names

// The virtual buttons the key bindings feed and the hotkeys on the HUD read.
namespace firecity::Buttons {
inline constexpr const char* Use = "Use";        // GET OUT and GET IN
inline constexpr const char* Camera = "Camera";  // the next view
inline constexpr const char* Pause = "Pause";    // pause, play on, close the shop
inline constexpr const char* Submit = "Submit";  // the panel on show
inline constexpr const char* Water = "Water";    // holds the water button
inline constexpr const char* Shop = "Shop";      // the weapon shop on foot
}  // namespace firecity::Buttons

// The virtual axes on foot, fed by the key bindings and the on-screen sticks.
namespace firecity::Axes {
inline constexpr const char* WalkX = "Walk X";
inline constexpr const char* WalkY = "Walk Y";
inline constexpr const char* NozzleX = "Nozzle X";
inline constexpr const char* NozzleY = "Nozzle Y";
}  // namespace firecity::Axes

// The town's marker layers: ray casts pass them by, and each spawner's sphere meets its own markers
// alone, not every building, tree and car within its reach.
namespace firecity::MarkerLayers {
inline constexpr int CarPoints = 24;  // "point_car": traffic, water pickups and traffic cars look for them
inline constexpr int ManPoints = 25;  // "point_man": the pedestrian spawner and pedestrians look for them
static_assert(CarPoints >= fc::Layers::FirstSensor && ManPoints <= fc::Layers::LastSensor);
// What a spawner looking for the markers of one layer leaves out.
inline constexpr int AllBut(int layer) {
    return ~fc::Layers::Bit(layer);
}
}  // namespace firecity::MarkerLayers

// Layers of moving things that others find by layer rather than by name.
namespace firecity::BodyLayers {
// A traffic car's solid box: ray casts and the player's vehicle meet it; traffic cars' own triggers
// leave it out, so a car never hears its own body or the bodies of the cars it queues behind.
inline constexpr int TrafficBody = 8;
static_assert(TrafficBody != fc::Layers::IgnoreRaycast && TrafficBody < fc::Layers::FirstSensor);
}  // namespace firecity::BodyLayers
