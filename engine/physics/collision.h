#pragma once
// What a contact reports to OnCollisionEnter.
#include <vector>

#include "engine/core/math.h"

namespace fc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // points from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;  // negative while penetrating
};

// Seen from the receiving object: the fields describe the other side.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other body's transform, else the other collider's
    Rigidbody* rigidbody = nullptr;    // null when the other collider is static
    Vector3 relativeVelocity;          // velocity of the other side minus ours, just before the impact
    std::vector<ContactPoint> contacts;
};

}  // namespace fc
