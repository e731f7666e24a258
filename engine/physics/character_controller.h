#pragma once
// A capsule moved by code: Move sweeps it through the world, sliding along
// walls, stepping over ledges up to stepOffset and refusing slopes steeper
// than slopeLimit. It stays upright whatever its transform's rotation, does not
// push bodies, and counts as a mover for triggers.
#include <memory>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace fc {

struct RaycastHit;
namespace detail {
struct NearFixed;
}

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
inline bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class CharacterController final : public Collider {
public:
    CharacterController();
    ~CharacterController() override;

    // Shape: read at every Move and step.
    Vector3 center{};
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;
    // Off, bodies (a vehicle) and other characters pass through it as if it were not there, and
    // moving triggers do not meet it; it still walks on and against the static world. Read when
    // it enters the world.
    bool blocksBodies = true;

    CollisionFlags Move(Vector3 motion);
    // A ray cast for the controller's own looks about it (a walker's look for a kerb or a wall
    // ahead): what Physics::Raycast finds on those layers, triggers aside, but, as Move, without
    // first bringing the broadphase boxes of every body the last step moved up to date (the
    // step's own boxes span each body's way through it). Nearest hit, if any.
    bool Look(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask) const;
    // Move by speed·deltaTime with gravity added; speed is world units per second.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const { return grounded_; }
    Vector3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    Kind kind() const override { return Kind::Controller; }

private:
    friend struct detail::PhysicsImpl;
    bool grounded_ = false;
    Vector3 velocity_{};
    CollisionFlags flags_ = CollisionFlags::None;
    float fallSpeed_ = 0.0f;                        // SimpleMove's own gravity
    std::unique_ptr<detail::NearFixed> nearFixed_;  // what its moves last found of the world that rests
};

}  // namespace fc
