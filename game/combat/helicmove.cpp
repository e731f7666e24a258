#include "game/combat/helicmove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "game/flow/object_names.h"

namespace firecity {
namespace {

uint32_t PlaceSalt(fc::Vector3 p) {
    const auto cell = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 10.0f))); };
    return cell(p.x) * 73856093u ^ cell(p.y) * 19349663u ^ cell(p.z) * 83492791u;
}

}  // namespace

fc::Vector3 helicmove::TurnToward(fc::Vector3 current, fc::Vector3 target, float maxRadians) {
    const float length = current.magnitude();
    if (length < 1e-6f || target.magnitude() < 1e-6f) return current;
    const fc::Vector3 from = current / length;
    const fc::Vector3 to = target.normalized();
    const float angle = std::acos(std::clamp(fc::Vector3::Dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians || angle < 1e-6f) return to * length;
    // The plane of the turn; straight behind, any axis across the direction will do.
    fc::Vector3 axis = fc::Vector3::Cross(from, to);
    if (axis.magnitude() < 1e-6f) {
        axis = fc::Vector3::Cross(from, fc::Vector3::up());
        if (axis.magnitude() < 1e-6f) axis = fc::Vector3::Cross(from, fc::Vector3::right());
    }
    const float degrees = maxRadians * fc::Mathf::Rad2Deg;
    return (fc::Quaternion::AngleAxis(degrees, axis.normalized()) * from) * length;
}

void helicmove::Start() {
    WP.clear();
    for (fc::GameObject* go : fc::GameObject::FindGameObjectsWithTag(Tags::WP)) WP.emplace_back(go);
    // Salted by where it starts, which the same seed always gives: an instance id differs from one
    // load of the scene to the next, and the same seed must play the same game each time.
    draws_ = fc::RandomStream::Branch(PlaceSalt(transform().position()) + 2u);
    PickWaypoint(nullptr);
    if (currWP) transform().LookAt(currWP->transform().position());
    speedLerp = 1.0f;
}

void helicmove::PickWaypoint(const fc::GameObject* reached) {
    // With no waypoints in the scene there is nothing to fly to: keep the target it has.
    if (WP.empty()) return;
    // Drawing the waypoint it is inside would hold it there for good, since only a new entry
    // moves it on: the draw is among the others.
    std::vector<fc::GameObject*> choice;
    for (const auto& wp : WP)
        if (wp && wp.get() != reached) choice.push_back(wp.get());
    if (choice.empty()) return;
    currWP = choice[static_cast<size_t>(draws_.Range(0, static_cast<int>(choice.size())))];
}

void helicmove::FixedUpdate() {
    if (!isActive || !currWP) return;
    fc::Transform& t = transform();
    const fc::Vector3 toWaypoint = currWP->transform().position() - t.position();
    const fc::Vector3 heading = TurnToward(t.forward(), toWaypoint, speedLerp * fc::Time::deltaTime());
    if (heading.magnitude() > 1e-6f) t.setRotation(fc::Quaternion::LookRotation(heading));
    if (fc::Time::frameCount() % 5 != 1) return;
    force = toWaypoint.normalized();
    if (auto* body = GetComponent<fc::Rigidbody>())
        body->AddForce(force * static_cast<float>(draws_.Range(0, 2)), fc::ForceMode::Impulse);
}

void helicmove::OnTriggerEnter(fc::Collider& other) {
    prevWP = currWP;
    if (other.CompareTag(Tags::WP)) PickWaypoint(&other.gameObject());
}

}  // namespace firecity
