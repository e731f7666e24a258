#include "game/city/ai_car.h"

#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/city/point_car.h"
#include "game/city/waypoint.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"

namespace firecity {

void Ai_Car::Start() {
    cc = fc::FindObjectOfType<Control>();
    agent = GetComponent<fc::NavMeshAgent>();
    health = 150;
    speedMove = fc::Random::Range(0.2f, 0.4f);
    transform().LookAt(target);
    Drive(target);
}

void Ai_Car::Drive(fc::Vector3 to) {
    if (agent) agent->SetDestination(to);
}

void Ai_Car::OnTriggerEnter(fc::Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == Names::PointCar) {
        if (const auto* links = other.gameObject().GetComponent<Point_car>();
            links != nullptr && !links->next.empty()) {
            const auto& next =
                links->next[static_cast<size_t>(fc::Random::Range(0, static_cast<int>(links->next.size())))];
            if (next) {
                target = next->transform().position();
                Drive(target);
            }
        }
        // A stop line: wait here while the crossing is red for this lane.
        if (auto* node = other.gameObject().GetComponent<Waypoint>(); node != nullptr && node->trafficNode) {
            stopLine = node;
            if (node->redLight && agent) agent->setIsStopped(true);
        }
    }
    if (name == Names::Collider) health -= kColliderDamage;
    // The player's hull, not its sensors: one touch, one penalty.
    if (name == Names::CarPlayer && !other.isTrigger && cc) cc->UpdateScore(kTouchPenalty);
}

void Ai_Car::Update() {
    if (health <= 0) {
        Explode();
        return;
    }
    if (stopLine && stopLine->redLight) return;
    if (stopLine || (agent && agent->isStopped())) {
        stopLine = nullptr;
        if (agent) agent->setIsStopped(false);
    }
}

void Ai_Car::Explode() {
    if (const fc::Prefab blast = fc::Resources::Load(Assets::Explosion))
        blast.Instantiate(transform().position(), fc::Quaternion::identity());
    fc::Destroy(gameObject());
    setEnabled(false);
}

}  // namespace firecity
