#pragma once
// The materials of the town, each with its picture (textures.h) laid by world
// position, so a wall or a road of any size shows windows and slabs of the
// right size. Pictures are painted once per process; each call hands out a
// material of its own to tint.
//
//   Block(parent, "building", centre, size, materials::Facade(FacadeStyle::Brick, colour, seed), Solid::Yes);
#include <cstdint>

#include "content/textures.h"
#include "engine/render/material.h"

namespace firecity::content::materials {

// Sizes of what the pictures show, in metres.
inline constexpr float kBayWidth = 3.5f;     // one window bay of a facade
inline constexpr float kFloorHeight = 3.3f;  // one storey
inline constexpr float kAsphaltTile = 8.0f;
inline constexpr float kSlabTile = 2.0f;  // two slabs
inline constexpr float kGrassTile = 5.0f;
inline constexpr float kWaterTile = 12.0f;

// Upper floors tinted by colour; seed shifts bays and storeys so neighbours differ.
fc::MaterialPtr Facade(FacadeStyle style, fc::Color colour, uint32_t seed);
// The ground floor's shop fronts, from the pavement up one storey.
fc::MaterialPtr ShopFronts(fc::Color colour, uint32_t seed);
fc::MaterialPtr Asphalt();
fc::MaterialPtr Pavement();
fc::MaterialPtr Grass(fc::Color tint = fc::Color::white());
fc::MaterialPtr Water();
fc::MaterialPtr Roof();

}  // namespace firecity::content::materials
