/*
 * Turns stored builder functions into object trees and keeps prefabs in one map by path. Build
 * does the work for both Instantiate forms, between the world's BeginBuild and EndBuild.
 */
#include "engine/scene/prefab.h"

#include <map>

#include "engine/scene/world.h"

namespace fc {
namespace {
// Created on first use, so registering from another file's static initialiser works; std::less<>
// lets find take a string_view without making a string.
std::map<std::string, Prefab, std::less<>>& Registry() {
    static std::map<std::string, Prefab, std::less<>> registry;
    return registry;
}
}  // namespace

GameObject* Prefab::Build(const Vector3* position, const Quaternion* rotation, Transform* parent) const {
    if (!build_) return nullptr;
    World& world = World::Get();
    world.BeginBuild();
    GameObject* root = world.CreateObject(name_);
    build_(*root);
    if (parent != nullptr) root->transform().SetParent(parent, false);
    // The pose follows parenting so that it has the last word; null leaves the builder's own.
    if (position != nullptr) root->transform().setPosition(*position);
    if (rotation != nullptr) root->transform().setRotation(*rotation);
    world.EndBuild();
    return root;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    return Build(nullptr, nullptr, parent);
}

GameObject* Prefab::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    return Build(&position, &rotation, parent);
}

void Resources::Register(std::string path, Prefab prefab) {
    Registry()[std::move(path)] = std::move(prefab);
}

Prefab Resources::Load(std::string_view path) {
    auto it = Registry().find(path);
    return it == Registry().end() ? Prefab{} : it->second;
}

bool Resources::Has(std::string_view path) {
    return Registry().find(path) != Registry().end();
}
void Resources::Clear() {
    Registry().clear();
}

}  // namespace fc
