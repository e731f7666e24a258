/*
 * Spins its object one degree a frame about its own y axis and bobs it along that axis, reversing
 * direction after a fixed number of frames.
 */
#include "game/combat/rotate.h"

#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace firecity {

void rotate::Start() {
    transform().Rotate(fc::Vector3(0, 1, 0), fc::Space::Self);
    a = 1.0f;
}

void rotate::Update() {
    fc::Transform& t = transform();
    t.Rotate(fc::Vector3(0, 1, 0), fc::Space::Self);
    t.Translate(fc::Vector3::up() * (a * fc::Time::deltaTime() * kBobSpeed), fc::Space::Self);
    if (fc::Time::frameCount() % kFlipEvery == 1) a = -a;
}

}  // namespace firecity
