#include "game/firetruck/death_player.h"

#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace firecity {

void Death_player::OnTriggerEnter(fc::Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name != "Water" && name != "Car_player1") return;
    if (const fc::Prefab splash = fc::Resources::Load("Blood_man"))
        splash.Instantiate(transform().position() + fc::Vector3(0, 0.8f, 0), fc::Quaternion::identity());
}

}  // namespace firecity
