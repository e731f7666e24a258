#include "content/prefabs/pickups.h"

#include "content/build_kit.h"
#include "content/names.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/firetruck/coin.h"

namespace firecity::content {

fc::Prefab WaterPickup() {
    return fc::Prefab(Tags::Waterball, [](fc::GameObject& root) {
        root.setTag(Tags::Fire);  // the radar shows it, with the water sprite
        auto* area = root.AddComponent<fc::SphereCollider>();
        area->isTrigger = true;
        area->setRadius(2.0f);
        Shape(fc::PrimitiveType::Sphere, "ball", {0.2f, 0.55f, 1.0f, 1}, root.transform(), {}, {1.2f, 1.2f, 1.2f});
        root.AddComponent<Coin>();
    });
}

void RegisterPickups() {
    fc::Resources::Register(Assets::Coin, WaterPickup());
}

}  // namespace firecity::content
