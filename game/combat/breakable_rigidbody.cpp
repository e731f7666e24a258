/*
 * Keeps the latest collision's relative speed for impactSpeed() to report.
 */
#include "game/combat/breakable_rigidbody.h"

namespace firecity {

void BreakableRigidbody::OnCollisionEnter(fc::Collision& collision) {
    impactSpeed_ = collision.relativeVelocity.magnitude();
}

}  // namespace firecity
