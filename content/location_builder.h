#pragma once
#include "content/city_layout.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"
#include "game/flow/location_data.h"

namespace fc {
class GameObject;
}

namespace firecity::content {

// A location's entry for InitScene: its city as a prefab, and its sky.
LocationData MakeLocation(const LocationSettings& settings);

// Scene objects of the game scene that a location's content points at; the
// game scene sets them before the location is built.
struct LocationLinks {
    fc::Ref<fc::GameObject> missionText;  // shown when a fire is out
};
LocationLinks& CurrentLinks();

// Builds the objects of a planned city under root: ground, streets,
// sidewalks, buildings, lane marks, the lake, fire sites, car spawn points,
// water pickups and the vehicle's start. Walkable surfaces carry their
// navigation areas; everything solid gets a collider.
void BuildCity(const CityLayout& layout, fc::GameObject& root);

}  // namespace firecity::content
