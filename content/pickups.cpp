/*
 * Describes the water pickup as a prefab whose builder fills in an empty root: a tag, a trigger
 * sphere, a visible ball as a child and the Coin component. The trigger's radius of 2 reaches well
 * past the ball.
 */
#include "content/pickups.h"

#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "engine/scene/world.h"
#include "game/firetruck/coin.h"

namespace firecity::content {

fc::Prefab WaterPickup() {
    return fc::Prefab("Waterball", [](fc::GameObject& root) {
        root.setTag("FIRE");  // the radar shows it, with the water sprite
        auto* area = root.AddComponent<fc::SphereCollider>();
        area->isTrigger = true;
        area->setRadius(2.0f);
        fc::GameObject* ball = fc::CreatePrimitive(fc::PrimitiveType::Sphere, "ball", {0.2f, 0.55f, 1.0f, 1});
        ball->transform().SetParent(&root.transform(), false);
        ball->transform().setLocalScale({1.2f, 1.2f, 1.2f});
        root.AddComponent<Coin>();
    });
}

}  // namespace firecity::content
