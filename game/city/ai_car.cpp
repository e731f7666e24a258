#include "game/city/ai_car.h"

#include <algorithm>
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

bool Ai_Car::DriveOnFrom(const fc::GameObject& point) {
    const auto* links = point.GetComponent<Point_car>();
    if (links == nullptr || links->next.empty()) return false;
    const auto& next = links->next[static_cast<size_t>(fc::Random::Range(0, static_cast<int>(links->next.size())))];
    if (!next) return false;
    target = next->transform().position();
    Drive(target);
    return true;
}

void Ai_Car::OnTriggerEnter(fc::Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == Names::PointCar) {
        inside_.emplace_back(&other.gameObject());
        DriveOnFrom(other.gameObject());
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
    // Slipping past, it is the car that does the touching.
    if (name == Names::CarPlayer && !other.isTrigger && cc && !ghost_) cc->UpdateScore(kTouchPenalty);
}

Ai_Car::Ahead Ai_Car::SomethingAhead() const {
    const fc::Transform& t = transform();
    const fc::Vector3 here = t.position();
    const float reach = halfLength_ + kGap + 2.5f;
    // Nothing farther than this stands in its lane just ahead (a car on the road is never kHeightApart
    // above or below its line): most of the town's cars are passed by at the cost of a distance.
    const float farthest = reach * reach + kLaneHalf * kLaneHalf + kHeightApart * kHeightApart;
    const auto inLane = [&](const fc::GameObject& other, float halfWidth) {
        if (&other == &gameObject()) return false;
        const fc::Vector3 at = other.transform().position();
        if ((at - here).sqrMagnitude() > farthest) return false;
        const fc::Vector3 local = t.InverseTransformPoint(at);
        return local.z > 0.0f && local.z < reach && std::fabs(local.x) < halfWidth;
    };
    // The player's vehicle is long: any of its nose, middle and tail in the way counts, so one
    // standing across a crossing stops the car as well as one standing in its lane.
    if (const fc::GameObject* player = fc::GameObject::Find(Names::CarPlayer)) {
        const fc::Transform& p = player->transform();
        for (const float along : {-kPlayerHalfLength, 0.0f, kPlayerHalfLength}) {
            const fc::Vector3 local = t.InverseTransformPoint(p.position() + p.forward() * along);
            if (local.z > 0.0f && local.z < halfLength_ + kGap + 2.5f && std::fabs(local.x) < kPlayerHalf)
                return Ahead::Player;
        }
    }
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

bool Ai_Car::PlayerAcross() const {
    const fc::GameObject* player = fc::GameObject::Find(Names::CarPlayer);
    return player != nullptr && fc::Vector3::Dot(transform().forward(), player->transform().forward()) < kSameWay;
}

bool Ai_Car::PlayerWithin(float distance) const {
    const fc::GameObject* player = fc::GameObject::Find(Names::CarPlayer);
    return player != nullptr &&
           fc::Vector3::Distance(player->transform().position(), transform().position()) < distance;
}

bool Ai_Car::PlayerNear() const {
    const fc::GameObject* player = fc::GameObject::Find(Names::CarPlayer);
    if (player == nullptr) return false;
    const fc::Vector3 d = player->transform().position() - transform().position();
    return fc::Vector2(d.x, d.z).magnitude() < halfLength_ + kPlayerHalfLength + kClearOfPlayer;
}

void Ai_Car::SetGhost(bool on) {
    ghost_ = on;
    for (auto* solid : gameObject().GetComponentsInChildren<fc::Collider>(true))
        if (!solid->isTrigger) solid->setEnabled(!on);
}

void Ai_Car::Hold(bool stop) {
    if (agent && agent->isStopped() != stop) agent->setIsStopped(stop);
}

void Ai_Car::OnTriggerExit(fc::Collider& other) {
    if (other.gameObject().name() != Names::PointCar) return;
    std::erase_if(inside_, [&](const fc::Ref<fc::GameObject>& p) { return !p || p.get() == &other.gameObject(); });
}

bool Ai_Car::ArrivedInside() {
    if (!agent) return false;
    // No way to the destination is shorter than the straight line to it, seen from above: a car that
    // far off has not arrived, and its path need not be measured.
    const fc::Vector3 off = agent->destination() - transform().position();
    if (fc::Vector2(off.x, off.z).magnitude() > kArrived + kMeasureSlack) return false;
    if (agent->pathPending() || agent->remainingDistance() > kArrived) return false;
    // Sent to a point it already stood in (two points under its body at once), it meets no new one:
    // there it drives on as if it had just come in.
    for (const auto& point : inside_)
        if (point && fc::Vector3::Distance(point->transform().position(), target) < kSamePoint) {
            const fc::Ref<fc::GameObject> at = point;
            return DriveOnFrom(*at);
        }
    return false;
}

void Ai_Car::Update() {
    if (health <= 0) {
        Explode();
        return;
    }
    if (fc::Time::frameCount() % kLookEvery == 0 && ArrivedInside()) return;
    if (stopLine && !stopLine->redLight) stopLine = nullptr;
    const float dt = fc::Time::deltaTime();
    if (pushing_ > 0.0f) pushing_ -= dt;
    // A look ahead now and then; in between the car keeps to its last decision.
    if (fc::Time::frameCount() % kLookEvery != 0) {
        if (stopLine) Hold(true);
        return;
    }
    if (stopLine && PlayerBehind()) stopLine = nullptr;
    const float looked = dt * kLookEvery;
    // Free to drive and still not moving (its way lost, wedged at a corner): after a while, unless
    // the player is near to see it go, it is taken off the street; the spawner makes another out of sight.
    stillFor_ = agent && !agent->isStopped() && agent->velocity().magnitude() < kStill ? stillFor_ + looked : 0.0f;
    if (stillFor_ > kStuckFor && !PlayerWithin(kStuckSweepDistance)) {
        fc::Destroy(gameObject());
        setEnabled(false);
        return;
    }
    if (ghost_) {
        // Slipping past the player's vehicle: solid again once past and clear of it.
        if (!PlayerNear() && SomethingAhead() != Ahead::Player) SetGhost(false);
        Hold(stopLine != nullptr);
        return;
    }
    const Ahead ahead = SomethingAhead();
    // The player's vehicle standing across its way (or nose to nose) for long, or parked in its lane
    // for longer: the car slips past it, its body passing through the vehicle's, rather than shove it
    // or wait there for ever.
    // The wait wears off only slowly while the vehicle shunts in and out of its way.
    waitedForPlayer_ =
        ahead == Ahead::Player ? waitedForPlayer_ + looked : std::max(0.0f, waitedForPlayer_ - looked * 0.5f);
    if (waitedForPlayer_ > kMaxWaitBehindPlayer || (waitedForPlayer_ > kMaxWaitForPlayer && PlayerAcross())) {
        waitedForPlayer_ = 0.0f;
        SetGhost(true);
        Hold(stopLine != nullptr);
        return;
    }
    // The player's vehicle is never driven into: the car waits for it to drive
    // round or away (a car shoving it would pin it against a wall).
    const bool waiting = ahead == Ahead::Player || (ahead == Ahead::Car && pushing_ <= 0.0f);
    waited_ = ahead == Ahead::Car && waiting ? waited_ + looked : 0.0f;
    // Another car that does not clear: drive on past it for a while (two cars nose to nose never lock).
    if (waited_ > kMaxWait) {
        waited_ = 0.0f;
        pushing_ = kPushOn;
    }
    Hold(stopLine != nullptr || waiting);
}

void Ai_Car::Explode() {
    if (const fc::Prefab blast = fc::Resources::Load(Assets::Explosion))
        blast.Instantiate(transform().position(), fc::Quaternion::identity());
    fc::Destroy(gameObject());
    setEnabled(false);
}

}  // namespace firecity
