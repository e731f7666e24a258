#pragma once
// Queries against the physics world, and its global settings.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/layers.h"

namespace fc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers says (true unless changed)
    Ignore,
    Collide,
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Transform* transform = nullptr;    // the hit body's transform, else the collider's
    Rigidbody* rigidbody = nullptr;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << Layers::IgnoreRaycast;  // a mask bit
    // Everything but IgnoreRaycast and the sensor layers (Layers::FirstSensor to LastSensor).
    static constexpr int DefaultRaycastLayers = ~(IgnoreRaycastLayer | Layers::SensorLayers);
    static constexpr int AllLayers = ~0;

    static Vector3 gravity();
    // Off, the fixed steps leave the world alone and only Simulate moves it.
    static bool autoSimulation();
    static void setAutoSimulation(bool on);
    // Advances the world by dt now (nothing for a dt of zero).
    static void Simulate(float dt);
    static void setGravity(Vector3 g);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);
    // On (the default), a query first brings the physics world up to date: colliders added or
    // moved since the last step. Off, a query sees the world as the last step left it and changes
    // nothing in it, so something that only looks (an autopilot, a probe) leaves the simulation
    // exactly as it would be without it (bringing it up to date early reorders its contact pairs).
    static bool autoSyncTransforms();
    static void setAutoSyncTransforms(bool on);

    // The nearest hit along the ray, if any. A ray that starts inside a collider does not hit it.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the sphere, each once, in no promised order.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; the nearest collider it would touch.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

// While one lives, physics queries only look: they see the world as the last
// step left it and change nothing in it (autoSyncTransforms off), so what a
// camera, a label or a test driver looks at never changes how the game plays.
//
//   const fc::LookOnly look;
//   fc::Physics::Raycast(...);
class LookOnly {
public:
    LookOnly() : was_(Physics::autoSyncTransforms()) { Physics::setAutoSyncTransforms(false); }
    ~LookOnly() { Physics::setAutoSyncTransforms(was_); }
    LookOnly(const LookOnly&) = delete;
    LookOnly& operator=(const LookOnly&) = delete;

private:
    bool was_;
};

}  // namespace fc
