/*
 * Puts the target vehicle at the marker's pose on Awake, or does nothing when no object has that
 * name.
 */
#include "content/location/spawn_point.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace firecity::content {

void SpawnPoint::Awake() {
    fc::GameObject* vehicle = fc::GameObject::Find(target);
    if (vehicle == nullptr) return;
    vehicle->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    // The body gets the same pose and zero velocity, so it starts at rest.
    if (auto* body = vehicle->GetComponent<fc::Rigidbody>()) {
        body->setPosition(transform().position());
        body->setRotation(transform().rotation());
        body->setVelocity({});
    }
}

}  // namespace firecity::content
