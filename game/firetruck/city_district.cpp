/*
 * Switches listed objects on or off by their distance from a point, skipping null entries; an
 * object at exactly kCullRange counts as far and is hidden.
 */
#include "game/firetruck/city_district.h"

#include "engine/scene/world.h"

namespace firecity {

void CullAround(fc::Vector3 from, const std::vector<fc::Ref<fc::GameObject>>& objects) {
    for (const auto& object : objects) {
        if (!object) continue;
        const bool near = fc::Vector3::Distance(object->transform().position(), from) < kCullRange;
        if (near != object->activeSelf()) object->SetActive(near);
    }
}

void City_district::Update() {
    CullAround(transform().position(), district);
}

}  // namespace firecity
