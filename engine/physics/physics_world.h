#pragma once
// The physics server: one Bullet world per game world, stepped once per fixed
// step (0.02 s, a single substep). Each step it
//   1. builds colliders and bodies added or changed since the last step,
//   2. pushes transforms moved by code into the world (static and kinematic
//      colliders, kinematic bodies, dynamic bodies teleported by code),
//   3. runs wheel suspensions and tyres, steps the world by exactly dt,
//   4. writes dynamic bodies' poses back to their transforms,
//   5. sends OnTriggerEnter/Stay/Exit and OnCollisionEnter to every active and
//      enabled component of both objects (and of the body's object when a
//      solid collider sits on a child of its body; a trigger on a child
//      reports to its own object alone).
// Game code reaches it through Physics, Rigidbody and the colliders; get it
// with World::Get().System<PhysicsWorld>().
//
// Movers. A trigger reports a pair only when at least one side moves: a
// Rigidbody's collider, a CharacterController, or a collider whose object (or
// a parent of it) has a component derived from PhysicsMover
// (engine/physics/physics_mover.h), such as a navigation agent. Such colliders are kinematic objects pushed from
// their transform whenever it changes. The mover test runs when a collider
// enters the world; a component that makes its object a mover later calls
// RefreshMovers(gameObject) from its OnEnable (and OnDisable).
#include <memory>

#include "engine/core/math.h"
#include "engine/scene/world.h"

namespace fc {

class Collider;

namespace detail {
struct PhysicsImpl;
}

class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // Steps once per fixed step unless autoSimulation is off; then only
    // Simulate advances the world (a scene that steps physics itself).
    SystemPhase phase() const override { return SystemPhase::Physics; }
    void FixedStep(float dt) override;
    void Simulate(float dt);
    bool autoSimulation = true;

    Vector3 gravity() const;
    void setGravity(Vector3 g);

    // Re-reads which colliders of this object count as movers.
    void RefreshMovers(GameObject& object);
    static bool IsMover(const Collider& collider);

    // Counts for tests and benchmarks.
    int bodyCount() const;
    int staticColliderCount() const;
    int pairCount() const;

    detail::PhysicsImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::PhysicsImpl> impl_;
};

}  // namespace fc
