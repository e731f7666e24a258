#pragma once
// Turns a planned city (city_layout.h) into scene objects, and makes the
// location entries InitScene loads.
//
//   LocationData data = MakeLocation(settings, {missionText});
//   init->locationData.push_back(data);  // built when the scene picks it
#include <functional>

#include "content/location/city_layout.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"
#include "game/flow/location_data.h"

namespace fc {
class GameObject;
}

namespace firecity::content {

// Objects of the scene around the location that its content points at.
struct LocationLinks {
    fc::Ref<fc::GameObject> missionText;  // shown when a fire is out
    fc::Ref<fc::GameObject> hud;          // the canvas the fires' strength bars are drawn on
    // More content the scene lays into the town once its plan is known (the combat missions),
    // called after the city is built, with the city's root.
    std::function<void(const CityLayout&, fc::GameObject&)> furnish;
};

// A location's entry for InitScene: its city as a prefab, and its sky.
LocationData MakeLocation(const LocationSettings& settings, const LocationLinks& links = {});

// Builds the objects of a planned city under root: ground, streets,
// sidewalks, buildings, lane marks, the lake, fire sites, car spawn points,
// water pickups and the vehicle's start. Walkable surfaces carry their
// navigation areas; everything solid gets a collider.
void BuildCity(const CityLayout& layout, fc::GameObject& root, const LocationLinks& links = {});

// The pedestrian spawn points "point_man" of the plan, under parent (the
// pedestrians piece lays them when pedestrians are on).
void BuildPedestrianPoints(const CityLayout& c, fc::Transform& parent);

}  // namespace firecity::content
