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
#include "content/game_scene/fire_engine.h"

namespace fc {
class GameObject;
}

namespace firecity {
class Control;
}

namespace firecity::content {

struct GameSceneContext {
    Control* control = nullptr;             // the driving controller on "Control"
    FireEngineParts engine;                 // the player's fire engine
    fc::GameObject* camera = nullptr;       // "Main Camera", with the chase and follow views
    fc::GameObject* hud = nullptr;          // the HUD canvas
    fc::GameObject* joyCanvas = nullptr;    // the on-foot controls' canvas
    fc::GameObject* knob = nullptr;         // the joystick's knob
    fc::GameObject* missionText = nullptr;  // "The fire is out!", shown by the fire sites
};

// The pieces, in the order BuildGameScene() runs them.
void BuildControlPiece(GameSceneContext& scene);     // the sun and the driving controller with its sounds
void BuildFireEnginePiece(GameSceneContext& scene);  // the engine, the camera rig, the fade-in
void BuildHudPiece(GameSceneContext& scene);         // readouts, bars, radar, driving controls
void BuildPanelsPiece(GameSceneContext& scene);      // settings, pause, game over, win, tutorial pages
void BuildOnFootPiece(GameSceneContext& scene);      // the joystick canvas and the water button, the flash
void BuildCombatPiece(GameSceneContext& scene);      // the combat controller, the armed body, the shop, the seat
void BuildLocationPiece(GameSceneContext& scene);    // InitScene with every location

}  // namespace firecity::content
