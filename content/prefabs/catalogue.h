#pragma once
// Every prefab the game loads by asset path, registered family by family
// (one file per family in content/prefabs/). RegisterScenes() calls it, so a
// game or a test that has the scenes has the prefabs too.
//
// A new family: add prefabs/<family>.{h,cpp} with Register<Family>() that
// calls fc::Resources::Register(Assets::..., prefab) for each, spell its
// paths in game/flow/object_names.h, and call it from RegisterPrefabs().
namespace firecity::content {

void RegisterPrefabs();

}  // namespace firecity::content
