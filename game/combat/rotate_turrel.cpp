/*
 * Sweeps its object to and fro by flipping the sign of speed at the limits; Start supplies the
 * axis, step and body that Update needs.
 */
#include "game/combat/rotate_turrel.h"

#include "engine/scene/transform.h"

namespace firecity {

void rotateTurrel::Start() {
    rotator = {0, 1, 0};
    speed = 0.2f;
    rigidbodyL = GetComponent<fc::Rigidbody>();
}

void rotateTurrel::Update() {
    if (!isActive || !rigidbodyL || !rigidbodyL->isKinematic()) return;
    fc::Transform& t = transform();
    const float y = t.localRotation().y;
    // Turning back by the same step brings y within the limit again before the next test.
    if (y < -kReverseAt || y > kReverseAt) speed = -speed;
    t.Rotate(rotator * speed, fc::Space::Self);
}

}  // namespace firecity
