#include "game/combat/helicfire.h"

#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/random.h"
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

void helicfire::Start() {
    // Salted by where it starts, which the same seed always gives: an instance id differs from one
    // load of the scene to the next, and the same seed must play the same game each time.
    draws_ = fc::RandomStream::Branch(PlaceSalt(transform().position()) + 1u);
    canFire = true;
    isActive = true;
}

void helicfire::Update() {
    if (!isActive) return;
    i -= 1;
    fc::Debug::Log(kCanFireLog);
    if (i <= 0 && !canFire) canFire = true;
}

void helicfire::OnTriggerEnter(fc::Collider& other) {
    if (!canFire || !other.CompareTag(Tags::Player)) return;
    fc::Debug::Log(kFireLog);
    canFire = false;
    i = kCoolDownFrames;
    if (!bulletPrefab || !firepoint) return;
    const fc::Vector3 at = firepoint->position() + firepoint->forward() * -10.0f;
    fc::GameObject* bullet = bulletPrefab.Instantiate(at, transform().rotation());
    force = (other.transform().position() - transform().position()).normalized();
    if (auto* body = bullet->GetComponent<fc::Rigidbody>())
        body->AddForce(force * static_cast<float>(draws_.Range(10, 50)), fc::ForceMode::Impulse);
}

}  // namespace firecity
