/*
 * Goes round the list made in Awake, looking at a fixed number of entries per Update. An object's
 * state can therefore lag behind the distance: 100 objects at 5 a frame take 20 frames to go
 * round.
 */
#include "tools/optimizer.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace firecity {

void Optimizer::Awake() {
    gos.clear();
    for (fc::GameObject* go : fc::GameObject::FindGameObjectsWithTag("Optimizer")) gos.emplace_back(go);
}

void Optimizer::Update() {
    if (gos.empty()) return;
    const fc::Vector3 own = transform().position();
    for (int i = 0; i < steps; ++i) {
        // The index moves before it is used, so with three entries the visits run 1, 2, 0.
        x = x + 1 >= static_cast<int>(gos.size()) ? 0 : x + 1;
        fc::GameObject* go = gos[static_cast<size_t>(x)].get();
        // An empty entry still uses up one of this frame's steps.
        if (go == nullptr) continue;
        const fc::Vector3 p = go->transform().position();
        dx = own.x - p.x;
        dy = own.z - p.z;
        d = dx * dx + dy * dy;
        const bool near = d < dist;
        if (go->activeSelf() != near) go->SetActive(near);
    }
}

}  // namespace firecity
