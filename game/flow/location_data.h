#pragma once
#include "engine/render/material.h"
#include "engine/scene/prefab.h"

namespace firecity {

// One playable location: its level content and, optionally, its sky.
struct LocationData {
    fc::Prefab levelPrefab;
    fc::MaterialPtr skybox;  // null: the scene keeps its own sky
};

}  // namespace firecity
