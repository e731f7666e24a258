#pragma once
// The player's fire engine, built from primitives: a red body on four
// suspension wheels with the vehicle controller, a roof nozzle with the water
// jet, two beacon lamps and the camera anchors the driving controller uses.
#include <array>

#include "engine/scene/object.h"

namespace fc {
class GameObject;
class Transform;
}  // namespace fc

namespace firecity {
class Move_player;
}

namespace firecity::content {

struct FireEngineParts {
    fc::GameObject* root = nullptr;    // "Car_player": body, controller, identity
    fc::GameObject* nozzle = nullptr;  // turned by the joystick
    fc::GameObject* nozzleRest = nullptr;
    fc::GameObject* jet = nullptr;  // fx_water: particles and the "water" trigger
    std::array<fc::GameObject*, 2> lamps{};
    std::array<fc::GameObject*, 7> views{};
    fc::GameObject* player = nullptr;    // the crew member, hidden while driving
    fc::GameObject* detector = nullptr;  // player_detected
    Move_player* jetControl = nullptr;
};

// Builds under a fresh root object named "Car_player", at the origin facing +z.
FireEngineParts BuildFireEngine();

}  // namespace firecity::content
