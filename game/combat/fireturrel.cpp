/*
 * Fires one bullet when the player enters the trigger, then reloads by counting frames.
 * OnTriggerEnter clears canFire and sets i; Update counts i down and sets canFire again, but only
 * while the base is kinematic. The first active Update that finds the base loose ends this for
 * good.
 */
#include "game/combat/fireturrel.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/flow/object_names.h"

namespace firecity {

void fireturrel::Start() {
    canFire = true;
}

void fireturrel::Update() {
    if (!isActive) return;
    const fc::Transform* parent = transform().parent();
    const fc::Rigidbody* base = parent != nullptr ? parent->gameObject().GetComponent<fc::Rigidbody>() : nullptr;
    // Without a base to read the gun stays as it is.
    if (base == nullptr || knockedLoose_) return;
    if (base->isKinematic()) {
        // A shot sets i to 40, so it reaches 0 on the fortieth counted Update, which lets the gun
        // fire again.
        i -= 1;
        if (i <= 0 && !canFire) canFire = true;
        return;
    }
    canFire = false;
    knockedLoose_ = true;
    if (auto* own = GetComponent<fc::Rigidbody>()) fc::Destroy(own);
}

void fireturrel::OnTriggerEnter(fc::Collider& other) {
    if (!canFire || !other.CompareTag(Tags::Player)) return;
    const fc::Vector3 target = other.transform().position();
    if (firepoint && firepoint->parent() != nullptr) firepoint->parent()->LookAt(target);
    fc::Debug::Log(kFireLog);
    canFire = false;
    i = kCoolDownFrames;
    if (!bulletPrefab || !firepoint) return;
    // Read after the head has turned, because firepoint is its child and turns with it.
    const fc::Vector3 forward = firepoint->forward();
    const fc::Vector3 muzzle = firepoint->position();
    fc::GameObject* bullet = bulletPrefab.Instantiate(muzzle + forward * -10.0f, transform().rotation());
    if (auto* body = bullet->GetComponent<fc::Rigidbody>()) {
        body->AddForce(forward * weaponGranade_force * -1.0f + fc::Vector3(0, 0.5f, 0) * weaponGranade_forceH);
        if (weaponGranade_rotation != 0.0f) {
            // Drawn one per statement because C++ leaves the order of evaluating arguments open,
            // and that order would decide which axis gets which draw.
            const float a = fc::Random::Range(-1.0f, 1.0f);
            const float b = fc::Random::Range(-1.0f, 1.0f);
            const float c = fc::Random::Range(-1.0f, 1.0f);
            body->AddTorque(fc::Vector3(a, b, c) * weaponGranade_rotation);
        }
    }
    bullet->transform().LookAt(muzzle + forward * 5.0f);
}

}  // namespace firecity
