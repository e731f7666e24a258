/*
 * Wraps the engine's create, parent and pose steps so that a scene builder gets a finished object
 * from one call. Apart from the camera, an object is created, hung under the given parent and then
 * posed, so its numbers are read in the parent's frame. The returned pointer lets the caller add
 * components or use the new transform as the parent of further parts. The camera has no parent,
 * and its place and target are world coordinates.
 */
#include "content/build_kit.h"

#include <utility>

#include "content/effect_looks.h"
#include "content/names.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"

namespace firecity::content {

fc::GameObject* Child(const std::string& name, fc::Transform& parent, fc::Vector3 position, fc::Vector3 euler) {
    fc::GameObject* go = fc::GameObject::Create(name);
    go->transform().SetParent(&parent, false);
    go->transform().setLocalPosition(position);
    go->transform().setLocalEulerAngles(euler);
    return go;
}

fc::GameObject* Shape(fc::PrimitiveType type, const std::string& name, fc::Color color, fc::Transform& parent,
                      fc::Vector3 position, fc::Vector3 scale, fc::Vector3 euler) {
    fc::GameObject* go = fc::CreatePrimitive(type, name, color);
    go->transform().SetParent(&parent, false);
    go->transform().setLocalPosition(position);
    go->transform().setLocalScale(scale);
    go->transform().setLocalEulerAngles(euler);
    return go;
}

fc::GameObject* Block(fc::Transform& parent, const std::string& name, fc::Vector3 center, fc::Vector3 size,
                      fc::Color color, Solid solid) {
    fc::GameObject* go = fc::CreatePrimitive(fc::PrimitiveType::Cube, name, color);
    go->transform().SetParent(&parent, false);
    go->transform().setLocalPosition(center);
    go->transform().setLocalScale(size);
    // A box made with Solid::No gets no collider here, so it is scenery only.
    if (solid == Solid::Yes) go->AddComponent<fc::BoxCollider>();
    return go;
}

fc::GameObject* Block(fc::Transform& parent, const std::string& name, fc::Vector3 center, fc::Vector3 size,
                      fc::MaterialPtr material, Solid solid) {
    // The material is this function's own parameter, so it can be handed on without another copy;
    // it must not be read after this line.
    fc::GameObject* go = fc::CreatePrimitive(fc::PrimitiveType::Cube, name, std::move(material));
    go->transform().SetParent(&parent, false);
    go->transform().setLocalPosition(center);
    go->transform().setLocalScale(size);
    if (solid == Solid::Yes) go->AddComponent<fc::BoxCollider>();
    return go;
}

fc::GameObject* Effect(fc::Transform& parent, const std::string& name, EffectLook look, fc::Vector3 at) {
    fc::GameObject* go = fc::GameObject::Create(name);
    go->transform().SetParent(&parent, false);
    go->transform().setLocalPosition(at);
    // The component has to exist first, since ApplyLook writes into its fields.
    ApplyLook(*go->AddComponent<fc::ParticleSystem>(), look);
    return go;
}

fc::GameObject* MainCamera(fc::Vector3 position, fc::Vector3 lookAt) {
    fc::GameObject* go = fc::GameObject::Create(Names::MainCamera);
    go->setTag(Tags::MainCamera);
    go->AddComponent<fc::Camera>();
    go->transform().setPosition(position);
    // The aim depends on where the camera stands, so the position must be set before this call.
    go->transform().LookAt(lookAt);
    return go;
}

}  // namespace firecity::content
