#pragma once
// Puts a skin on a body: ChandeMaterial(m) makes meshObj wear m. A ragdoll
// spawned at a death carries one, and the dead figure hands over its own
// material so the body on the ground looks like the one that fell.
//
//   ragdoll->GetComponent<MaterialChanger>()->ChandeMaterial(deadSkin);
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace firecity {

class MaterialChanger : public fc::Component {
public:
    fc::Ref<fc::SkinnedMeshRenderer> meshObj;

    // Without a mesh, or given no material, nothing changes.
    void ChandeMaterial(const fc::MaterialPtr& material);
};

}  // namespace firecity
