#pragma once
#include <string_view>

namespace firecity::content {

// Registers a builder for every scene the game loads, under its exact name,
// and every prefab under its asset path (content/prefabs/catalogue.h).
void RegisterScenes();
// The scene the game opens with.
std::string_view FirstScene();

}  // namespace firecity::content
