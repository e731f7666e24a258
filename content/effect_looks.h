#pragma once
// The looks of the game's particle effects, as data content gives a particle
// system: fire, smoke, the water jet, explosions, splashes, blood, sparks and
// dust. A look sets the simulation (rates, speeds, colours, shape) and how
// the window draws it (blend, tint, the glow a fire casts).
//
//   ApplyLook(*go->AddComponent<fc::ParticleSystem>(), EffectLook::Fire);
//
// A new look: a value in EffectLook, its line in ValuesFor and its name in
// LookName (effect_looks.cpp).
#include <optional>
#include <string_view>

#include "engine/render/particle_system.h"

namespace firecity::content {

enum class EffectLook { Fire, Smoke, WaterJet, Explosion, Splash, Blood, Sparks, Dust };

// Sets the fields that give the look, and names it in ps.look.
void ApplyLook(fc::ParticleSystem& ps, EffectLook look);
const char* LookName(EffectLook look);
std::optional<EffectLook> LookNamed(std::string_view name);

}  // namespace firecity::content
