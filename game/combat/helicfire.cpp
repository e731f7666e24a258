#include "game/combat/helicfire.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "game/flow/object_names.h"

namespace firecity {

void helicfire::Start() {
    draws_ = fc::RandomStream::Branch(static_cast<uint32_t>(GetInstanceID()));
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
