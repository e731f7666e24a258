/*
 * Traces the jet's arc from the nozzle as short straight raycasts each frame, moves the splash to
 * what it meets, and hides the splash when nothing is met.
 */
#include "content/game_scene/water_jet_look.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace firecity::content {
namespace {

// At the default 18 m/s a segment starts about 0.9 m long, and 1.6 s of flight takes about 32 of
// them.
constexpr float kStep = 0.05f;  // seconds of flight per segment tested

}  // namespace

void JetSplash::LateUpdate() {
    fc::GameObject* at = splash.get();
    if (at == nullptr) return;
    const fc::Transform& nozzle = transform();
    fc::Vector3 p = nozzle.position();
    fc::Vector3 v = nozzle.forward() * speed;
    for (float t = 0.0f; t < flight; t += kStep) {
        const fc::Vector3 next = p + v * kStep + fc::Vector3(0, -0.5f * gravity * kStep * kStep, 0);
        const fc::Vector3 d = next - p;
        const float length = d.magnitude();
        if (length > 1e-4f) {
            for (const fc::RaycastHit& hit : fc::Physics::RaycastAll(
                     p, d / length, length, fc::Physics::DefaultRaycastLayers, fc::QueryTriggerInteraction::Ignore)) {
                if (hit.collider != nullptr && ownBody && hit.collider->attachedRigidbody() == ownBody.get()) continue;
                // Lifted 0.1 m along the surface normal, so the splash does not sit in the
                // surface.
                at->transform().setPosition(hit.point + hit.normal * 0.1f);
                if (!at->activeSelf()) at->SetActive(true);
                return;
            }
        }
        p = next;
        v.y -= gravity * kStep;
    }
    // Nothing met within the flight: no splash.
    if (at->activeSelf()) at->SetActive(false);
}

// LateUpdate stops with the component, so the splash must be hidden here or it would stay on.
void JetSplash::OnDisable() {
    if (splash) splash->SetActive(false);
}

}  // namespace firecity::content
