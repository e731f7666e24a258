#include "game/combat/offrigid.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "game/flow/object_names.h"

namespace firecity {

void offrigid::OnTriggerEnter(fc::Collider& other) {
    if (other.gameObject().name() != Names::CarPlayer) return;
    if (auto* body = GetComponent<fc::Rigidbody>()) body->setIsKinematic(false);
    // Touched again while it falls, it keeps the first ten seconds it was given.
    if (fallen_) return;
    fallen_ = true;
    fc::Destroy(gameObject(), kLifeAfterHit);
}

}  // namespace firecity
