#include "game/combat/material_changer.h"

namespace firecity {

void MaterialChanger::ChandeMaterial(const fc::MaterialPtr& material) {
    // A null material would leave the body drawn with nothing; keep the skin it has.
    if (!meshObj || material == nullptr) return;
    meshObj->setMaterial(material);
}

}  // namespace firecity
