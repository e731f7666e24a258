#pragma once
// How the planned town looks: buildings dressed as facades of their style
// with a roof, its parapet and roof units; the ground, roads, pavements and
// the lake with their textured materials. The plan (city_layout) says where;
// this says what it is made of.
#include <cstdint>

#include "content/location/city_layout.h"
#include "engine/render/material.h"

namespace fc {
class GameObject;
class Transform;
}  // namespace fc

namespace firecity::content {

// A solid building with a facade chosen from its colour and height, a roof and roof units.
fc::GameObject* DressedBuilding(const Box& building, uint32_t index, fc::Transform& parent);
fc::MaterialPtr GroundMaterial(const LocationSettings& settings);

}  // namespace firecity::content
