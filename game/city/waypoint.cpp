/*
 * Prepares a node at start: hides its marker, links it to neighbours by raycast and, for a traffic
 * node, starts a routine that keeps copying the light. Others read the results from possibleNodes
 * and redLight.
 */
#include "game/city/waypoint.h"

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "game/city/traffic_light.h"
#include "game/flow/object_names.h"

namespace firecity {

void Waypoint::Start() {
    // The marker is for placing nodes by eye; players never see it.
    if (auto* marker = GetComponent<fc::Renderer>()) marker->setEnabled(false);
    if (trafficNode) StartCoroutine(CheckLight());
    // A manual node keeps the links set by hand.
    if (!manual) FindNeighbours();
    if (!noCollisions)
        if (auto* body = GetComponent<fc::Rigidbody>()) body->setDetectCollisions(false);
}

void Waypoint::FindNeighbours() {
    const fc::Transform& t = transform();
    const fc::Vector3 forward = t.forward(), right = t.right(), up = t.up();
    const fc::Vector3 directions[6] = {forward, -forward, right, -right, up, -up};
    const int rays = VertNode ? 6 : 4;
    const fc::Vector3 from = t.position();
    for (int slot = 0; slot < rays; ++slot) {
        fc::RaycastHit hit;
        if (!fc::Physics::Raycast(from, directions[slot], hit, searchRange)) continue;
        if (hit.gameObject == nullptr || !hit.gameObject->CompareTag(Tags::Node)) continue;
        // The table is never grown here: a slot past its end is ignored, so with 4 entries the up
        // and down hits are lost. A ray that finds no node leaves its slot as it was.
        if (static_cast<int>(possibleNodes.size()) > slot) possibleNodes[static_cast<size_t>(slot)] = hit.gameObject;
    }
}

void Waypoint::TrafficLightCheck() {
    if (!trafficLight) return;
    // Without a light to read, redLight keeps its last value.
    if (const auto* light = trafficLight->GetComponent<TrafficLight>()) redLight = light->redLight;
}

fc::RoutineTask Waypoint::CheckLight() {
    co_await fc::WaitForSeconds{kFirstCheck};
    for (;;) {
        TrafficLightCheck();
        co_await fc::WaitForSeconds{kCheckEvery};
    }
}

}  // namespace firecity
