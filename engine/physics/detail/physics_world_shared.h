#pragma once
// Private to the physics world's sources (physics_world*.cpp): the pair
// filter, the constants of a step and the small helpers the lifetime,
// building, stepping and contact parts all use.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/character_controller.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/transform.h"

namespace fc::detail {

// Pairs worth a narrow phase: anything touching a dynamic body, and a trigger
// meeting something that moves. Static against static never pairs.
struct PairFilter final : btOverlapFilterCallback {
    // A collider's excludeLayers holding the other's layer.
    static bool Excludes(const btCollisionObject* self, const btCollisionObject* other) {
        if (self->getUserIndex3() != kOwnerCollider) return false;
        const unsigned mask = static_cast<const ColliderSlot*>(self->getUserPointer())->excludeMask;
        return mask != 0 && (mask & LayerBitOf(other)) != 0;
    }
    static unsigned LayerBitOf(const btCollisionObject* obj) {
        if (obj->getUserIndex3() == kOwnerCollider)
            return static_cast<const ColliderSlot*>(obj->getUserPointer())->layerBit;
        if (obj->getUserIndex3() == kOwnerBody) return static_cast<const BodySlot*>(obj->getUserPointer())->layerBit;
        return 0;
    }
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int ownerA = a->getUserIndex2();
        if (ownerA != 0 && ownerA == b->getUserIndex2()) return false;
        if (Excludes(a, b) || Excludes(b, a)) return false;
        const int flags = a->getUserIndex() | b->getUserIndex();
        if ((flags & kDynamic) != 0) return true;
        return (flags & kTrigger) != 0 && (flags & kMover) != 0;
    }
};

inline constexpr size_t kNone = ~size_t{0};
inline constexpr float kTouchDistance = 0.005f;  // a new contact closer than this counts as a collision
inline constexpr float kSleepLinear = 0.1f;
inline constexpr float kSleepAngular = 0.1f;

inline float DragToDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    const float keep = 1.0f - drag * dt;
    if (keep <= 0.0f) return 1.0f;
    return 1.0f - std::pow(keep, 1.0f / dt);
}

inline Vector3 AbsScale(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

inline float MaxOf(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

inline bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-8f) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(qa.dot(qb)) > 1.0f - 1e-6f;
}

inline bool IsIdentity(const btTransform& t) {
    return SamePose(t, btTransform::getIdentity());
}

inline Vector3 ColliderCenter(const Collider& c) {
    switch (c.kind()) {
        case Collider::Kind::Box:
            return static_cast<const BoxCollider&>(c).center();
        case Collider::Kind::Sphere:
            return static_cast<const SphereCollider&>(c).center();
        case Collider::Kind::Capsule:
            return static_cast<const CapsuleCollider&>(c).center();
        case Collider::Kind::Controller:
            return static_cast<const CharacterController&>(c).center;
        case Collider::Kind::Wheel:
            return static_cast<const WheelCollider&>(c).center;
        case Collider::Kind::Mesh:
            break;
    }
    return {};
}

inline std::uint64_t PairKey(int lo, int hi) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lo)) << 32) | static_cast<std::uint32_t>(hi);
}

inline bool Dying(const GameObject& go) {
    for (const Transform* t = &go.transform(); t != nullptr; t = t->parent())
        if (t->gameObject().destroyRequested()) return true;
    return false;
}

template <class F>
void SendTo(GameObject& go, F& f) {
    if (!go.activeInHierarchy() || Dying(go)) return;
    const auto& comps = go.components();
    // Index loop: a callback may add components.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* comp = comps[i].get();
        if (comp->isActiveAndEnabled()) f(*comp);
    }
}

// A solid collider speaks for its body too; a trigger on a child of a body
// (a sensor, a spawner's sphere) reports to its own object alone, so what it
// meets is not taken for the body's own contact.
template <class F>
void SendToReceivers(Collider& c, Rigidbody* rb, F f) {
    GameObject& own = c.gameObject();
    SendTo(own, f);
    if (rb != nullptr && &rb->gameObject() != &own && !c.isTrigger) SendTo(rb->gameObject(), f);
}

}  // namespace fc::detail
