#pragma once

namespace fc {

// Marks an object that moves by code without a Rigidbody (a navigation agent,
// a scripted mover). Its colliders become kinematic participants of the world:
// they meet static triggers and static triggers meet them, so OnTriggerEnter,
// Stay and Exit reach both objects. Derive the moving component from it as
// well as from Component; see PhysicsWorld::RefreshMovers for late additions.
class PhysicsMover {
public:
    virtual ~PhysicsMover() = default;
};

}  // namespace fc
