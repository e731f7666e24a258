/*
 * Filters trigger entries by the other object's name and, for the two accepted names, spawns the
 * effect 0.8 above this object's own position, not at the contact point.
 */
#include "game/firetruck/death_player.h"

#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/flow/object_names.h"

namespace firecity {

void Death_player::OnTriggerEnter(fc::Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name != Names::Water && name != Names::TrafficCar) return;
    if (const fc::Prefab splash = fc::Resources::Load(Assets::BloodMan))
        splash.Instantiate(transform().position() + fc::Vector3(0, 0.8f, 0), fc::Quaternion::identity());
}

}  // namespace firecity
