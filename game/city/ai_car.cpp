#include "game/city/ai_car.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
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
    for (const auto* box : gameObject().GetComponents<fc::BoxCollider>())
        if (box->isTrigger) halfLength_ = box->size().z * 0.5f;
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
            if (node->redLight) {
                stopLine = node;
                Hold(true);
            }
        }
    }
    if (name == Names::Collider) health -= kColliderDamage;
    // The player's hull, not its sensors: one touch, one penalty.
    if (name == Names::CarPlayer && !other.isTrigger && cc) cc->UpdateScore(kTouchPenalty);
}

Ai_Car::Ahead Ai_Car::SomethingAhead() const {
    const fc::Transform& t = transform();
    const auto inLane = [&](const fc::GameObject& other, float halfWidth) {
        if (&other == &gameObject()) return false;
        const fc::Vector3 local = t.InverseTransformPoint(other.transform().position());
        return local.z > 0.0f && local.z < halfLength_ + kGap + 2.5f && std::fabs(local.x) < halfWidth;
    };
    const fc::GameObject* player = fc::GameObject::Find(Names::CarPlayer);
    if (player != nullptr && inLane(*player, kLaneHalf)) return Ahead::Player;
    for (const fc::GameObject* car : fc::GameObject::FindGameObjectsWithTag(Tags::tagcar))
        if (inLane(*car, kLaneHalf)) return Ahead::Car;
    return Ahead::Nothing;
}

bool Ai_Car::PlayerBehind() const {
    const fc::GameObject* player = fc::GameObject::Find(Names::CarPlayer);
    if (player == nullptr) return false;
    const fc::Vector3 local = transform().InverseTransformPoint(player->transform().position());
    return local.z < 0.0f && local.z > -(halfLength_ + kMakeWay) && std::fabs(local.x) < kLaneHalf + 0.7f;
}

void Ai_Car::Hold(bool stop) {
    if (agent && agent->isStopped() != stop) agent->setIsStopped(stop);
}

void Ai_Car::Update() {
    if (health <= 0) {
        Explode();
        return;
    }
    if (stopLine && !stopLine->redLight) stopLine = nullptr;
    const float dt = fc::Time::deltaTime();
    if (pushing_ > 0.0f) pushing_ -= dt;
    // A look ahead now and then; in between the car keeps to its last decision.
    if (fc::Time::frameCount() % kLookEvery != 0) {
        if (stopLine) Hold(true);
        return;
    }
    if (stopLine && PlayerBehind()) stopLine = nullptr;
    const Ahead ahead = SomethingAhead();
    const bool waiting = ahead != Ahead::Nothing && pushing_ <= 0.0f;
    waited_ = waiting ? waited_ + dt * kLookEvery : 0.0f;
    // Something that does not clear: drive on past it for a while. The player
    // gets longer, to drive round or away.
    if (waited_ > (ahead == Ahead::Player ? kMaxWaitForPlayer : kMaxWait)) {
        waited_ = 0.0f;
        pushing_ = kPushOn;
    }
    Hold(stopLine != nullptr || (waiting && pushing_ <= 0.0f));
}

void Ai_Car::Explode() {
    if (const fc::Prefab blast = fc::Resources::Load(Assets::Explosion))
        blast.Instantiate(transform().position(), fc::Quaternion::identity());
    fc::Destroy(gameObject());
    setEnabled(false);
}

}  // namespace firecity
