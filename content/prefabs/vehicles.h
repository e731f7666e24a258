#pragma once
// The vehicles family: the eleven traffic cars "Car/Car_Ai1".."Car/Car_Ai11",
// each a shape and colour of its own (hatchback, saloon, taxi, van, pickup,
// bus, lorry, estate, coupe, jeep, minivan). A traffic car is tagged
// "tagcar" and carries Ai_Car, a navigation agent on the car lanes, a trigger
// around it and a solid body on a child. Parked cars are the same shapes
// without the driver.
//
//   RegisterVehicles();
//   fc::Resources::Load(Assets::CarAi + std::to_string(3)).Instantiate(at, q);
//   fc::GameObject* parked = ParkedCar(parent, 5, at, yaw);
#include <string>

#include "engine/core/math.h"

namespace fc {
class GameObject;
class Transform;
}  // namespace fc

namespace firecity::content {

void RegisterVehicles();

// A parked car of a model (1..11): its body with a solid collider, no driver.
fc::GameObject* ParkedCar(fc::Transform& parent, int model, fc::Vector3 position, float yaw);

// The name of a model, as a player would call it ("taxi", "bus", ...).
std::string CarModelName(int model);

// A model's look alone (body, cabin, glass, lamps, wheels) under root, for a car that gets its
// hull and wheels elsewhere (the player's drivable van): wheels on the ground at the root's
// origin, facing +z. Its outer size (width, height, length) and wheel radius:
void CarLook(fc::Transform& root, int model);
struct CarShape {
    fc::Vector3 size;
    float wheel = 0;
};
CarShape CarModelShape(int model);

}  // namespace firecity::content
