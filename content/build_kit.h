#pragma once
// The helpers every scene builder shares: an empty child with a local pose,
// a primitive part (box, cylinder, sphere...) with a local pose and scale, a
// box with an optional collider, a particle effect, the main camera.
//
//   fc::GameObject* turret = Child(body, "nozzle_base", {0, 2.7f, -2.6f});
//   Shape(fc::PrimitiveType::Cylinder, "barrel", kChrome, turret->transform(), {0, 0, 0.6f}, {0.2f, 0.6f, 0.2f}, {90,
//   0, 0}); Block(parent, "building", center, size, color, Solid::Yes);
#include <string>

#include "content/effect_looks.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"

namespace fc {
class GameObject;
class Transform;
}  // namespace fc

namespace firecity::content {

// An empty object under parent at a local position and Euler angles (degrees).
fc::GameObject* Child(const std::string& name, fc::Transform& parent, fc::Vector3 position, fc::Vector3 euler = {});

// A coloured primitive under parent with a local pose and scale.
fc::GameObject* Shape(fc::PrimitiveType type, const std::string& name, fc::Color color, fc::Transform& parent,
                      fc::Vector3 position, fc::Vector3 scale, fc::Vector3 euler = {});

// A coloured box centred at a local position; a solid one gets a box collider
// (a unit box, scaled with the object).
enum class Solid { No, Yes };
fc::GameObject* Block(fc::Transform& parent, const std::string& name, fc::Vector3 center, fc::Vector3 size,
                      fc::Color color, Solid solid);
// The same with a material of its own (a textured wall, a road).
fc::GameObject* Block(fc::Transform& parent, const std::string& name, fc::Vector3 center, fc::Vector3 size,
                      fc::MaterialPtr material, Solid solid);

// An object under parent playing a particle effect of the given look.
fc::GameObject* Effect(fc::Transform& parent, const std::string& name, EffectLook look, fc::Vector3 at);

// The camera a scene renders with, tagged as the main one, looking at a point.
fc::GameObject* MainCamera(fc::Vector3 position, fc::Vector3 lookAt);

}  // namespace firecity::content
