#pragma once
// The handles the pieces of the game scene share while it is built. Each
// piece (game_scene/*.cpp) builds one subsystem, reads what earlier pieces
// left here and adds what later ones need; BuildGameScene() runs them in
// order. A piece that keeps a handle past the build copies it into an
// fc::Ref (as the location does with the mission text).
//
//   void BuildMyPiece(GameSceneContext& scene) {
//       fc::GameObject* panel = MakePanel(*scene.hud, ...);
//       scene.control->myPanel = panel;
//   }
#include <functional>

#include "content/game_scene/fire_engine.h"
#include "content/location/city_layout.h"

namespace fc {
class GameObject;
}

namespace firecity {
class Control;
}

namespace firecity::content {

struct GameSceneContext {
    Control* control = nullptr;               // the driving controller on "Control"
    FireEngineParts engine;                   // the player's fire engine
    fc::GameObject* camera = nullptr;         // "Main Camera", with the chase and follow views
    fc::GameObject* hud = nullptr;            // the HUD canvas
    fc::GameObject* joyCanvas = nullptr;      // the on-foot controls' canvas
    fc::GameObject* knob = nullptr;           // the joystick's knob
    fc::GameObject* waterControls = nullptr;  // the group of the nozzle's stick and WATER
    fc::GameObject* missionText = nullptr;    // "The fire is out!", shown by the fire sites
    // Laid into the chosen town once its plan is known (the mission markers and the delivery bay).
    std::function<void(const CityLayout&, fc::GameObject& town)> furnishTown;
};

// Which of the shown buttons a key presses when several answer to it
// (fc::Hotkey::priority): Return takes a tutorial page over everything, then
// the shop's close, then play on or the next mission, then a replay, then the
// combat tutorial's next page; the pause key closes the shop, else plays on
// from the pause panel, else pauses.
namespace hotkeys {
inline constexpr int kSubmitTutorialOk = 5;
inline constexpr int kSubmitCloseShop = 4;
inline constexpr int kSubmitPlay = 3;
inline constexpr int kSubmitReplay = 2;
inline constexpr int kSubmitTutorNext = 1;
inline constexpr int kPauseCloseShop = 3;
inline constexpr int kPausePanel = 1;
inline constexpr int kPauseButton = -1;
}  // namespace hotkeys

// The pieces, in the order BuildGameScene() runs them.
void BuildControlPiece(GameSceneContext& scene);      // the sun and the driving controller with its sounds
void BuildFireEnginePiece(GameSceneContext& scene);   // the engine, the camera rig, the fade-in
void BuildHudPiece(GameSceneContext& scene);          // readouts, bars, radar, driving controls
void BuildPanelsPiece(GameSceneContext& scene);       // settings, pause, game over, win, tutorial pages
void BuildOnFootPiece(GameSceneContext& scene);       // the joystick canvas and the water button, the flash
void BuildCombatPiece(GameSceneContext& scene);       // the combat controller, the armed body, the shop, the seat
void BuildEnemiesPiece(GameSceneContext& scene);      // the police templates, the waves, the health pack's sound
void BuildPopulationPiece(GameSceneContext& scene);   // traffic spawner, the engine's health, far clip and fog
void BuildPedestriansPiece(GameSceneContext& scene);  // the pedestrian spawner riding with the engine
void BuildMissionsPiece(GameSceneContext& scene);     // the combat mission markers, the arrow, the van and its bay
void BuildLocationPiece(GameSceneContext& scene);     // InitScene with every location

}  // namespace firecity::content
