#pragma once
// Content builds its vehicles, people and streets from these.
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace fc {

class GameObject;

// An active object at the origin with a MeshFilter holding the shared unit
// mesh and a MeshRenderer. No collider: physics is added by the caller.
GameObject* CreatePrimitive(PrimitiveType type, std::string name, Color color);
GameObject* CreatePrimitive(PrimitiveType type, std::string name, MaterialPtr material);

}  // namespace fc
