/*
 * Turns its object by a fixed angle per frame, so 60 frames a second give two turns a second.
 */
#include "game/combat/rotate_helic.h"

#include "engine/scene/transform.h"

namespace firecity {

void rotateHelic::Start() {
    speed = 12.0f;
}

void rotateHelic::Update() {
    transform().Rotate(fc::Vector3(0, speed, 0), fc::Space::Self);
}

}  // namespace firecity
