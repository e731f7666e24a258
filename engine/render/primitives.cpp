/*
 * Builds a ready-to-draw object from a primitive shape; the colour overload makes a new material
 * and passes it to the material overload, which assembles the components.
 */
#include "engine/render/primitives.h"

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace fc {

GameObject* CreatePrimitive(PrimitiveType type, std::string name, Color color) {
    // Copied before name is moved away below.
    std::string materialName = name;
    return CreatePrimitive(type, std::move(name), Material::Create(std::move(materialName), color));
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name, MaterialPtr material) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<MeshFilter>(Mesh::Primitive(type));
    go->AddComponent<MeshRenderer>(std::move(material));
    return go;
}

}  // namespace fc
