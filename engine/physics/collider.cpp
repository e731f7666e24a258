/*
 * Ties collider components to the Bullet world that PhysicsImpl owns. Enabling and disabling
 * register and remove the collider, and slot_ is its link to that world, null while there is none.
 * Setters store their value first and then report the change through MarkShapeChanged, so several
 * edits in a row can share one later rebuild. The queries call PrepareQuery before they read the
 * slot's shape and pose, so they see pending edits and moves.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/transform.h"

namespace fc {

using detail::FromBt;
using detail::PhysicsImpl;
using detail::ToBt;

void Collider::OnEnable() {
    PhysicsImpl::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    // Find, unlike Get, does not create a world, so a collider disabled during teardown cannot
    // bring a new one to life.
    if (PhysicsImpl* impl = PhysicsImpl::Find())
        impl->RemoveCollider(*this);
    else
        slot_ = nullptr;
}

void Collider::setIsTrigger(bool on) {
    // PairingChanged ends the collider's pairs and rebuilds it, so an unchanged value must stop
    // here.
    if (on == isTrigger) return;
    isTrigger = on;
    if (slot_ != nullptr) PhysicsImpl::Get().PairingChanged(*this);
}

void Collider::setExcludeLayers(int mask) {
    if (mask == excludeLayers_) return;
    excludeLayers_ = mask;
    if (slot_ != nullptr) PhysicsImpl::Get().PairingChanged(*this);
}

void Collider::MarkShapeChanged() {
    if (slot_ != nullptr) PhysicsImpl::Get().ShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Without a slot body the parents are searched, bodies not yet registered included.
    if (slot_ != nullptr && slot_->body != nullptr) return slot_->body->rb;
    return kind() == Kind::Controller ? nullptr : detail::FindBody(*this, false);
}

namespace {
bool PoseOf(const detail::ColliderSlot& s, btTransform& pose) {
    // A static or moving collider, or a trigger riding a body, has its own object; a solid part is
    // placed by its body's centre-of-mass pose times local.
    if (s.object != nullptr) {
        pose = s.object->getWorldTransform();
        return true;
    }
    if (s.body != nullptr && s.body->inWorld) {
        pose = s.body->body->getWorldTransform() * s.local;
        return true;
    }
    return false;
}
}  // namespace

Bounds Collider::bounds() const {
    if (kind() == Kind::Wheel) {
        const auto& w = static_cast<const WheelCollider&>(*this);
        Vector3 p;
        Quaternion q;
        w.GetWorldPose(p, q);
        // A cube that holds the wheel at any rotation: radius 0.5 gives sides of 1.
        return Bounds(p, Vector3::one() * (2.0f * w.radius));
    }
    if (slot_ == nullptr) return Bounds(transform().position(), Vector3::zero());
    PhysicsImpl::Get().PrepareQuery();
    btTransform pose;
    if (slot_ == nullptr || slot_->shape == nullptr || !PoseOf(*slot_, pose))
        return Bounds(transform().position(), Vector3::zero());
    btVector3 lo, hi;
    slot_->shape->getAabb(pose, lo, hi);
    return Bounds(FromBt((lo + hi) * 0.5f), FromBt(hi - lo));
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Written as a negation so that NaN is refused too.
    if (slot_ == nullptr || !(maxDistance > 0.0f)) return false;
    PhysicsImpl& impl = PhysicsImpl::Get();
    impl.PrepareQuery();
    btTransform pose;
    if (slot_ == nullptr || slot_->shape == nullptr || !PoseOf(*slot_, pose)) return false;
    // The cap keeps the end point finite when maxDistance is infinite.
    const float length = std::min(maxDistance, 10000.0f);
    const btVector3 from = ToBt(ray.origin), to = from + ToBt(ray.direction.normalized()) * length;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    // A solid part has no collision object of its own, so a temporary one carries its shape and
    // pose.
    btCollisionObject probe;
    probe.setCollisionShape(slot_->shape);
    probe.setWorldTransform(pose);
    detail::RayTestObject(from, to, probe, cb);
    if (!cb.hasHit()) return false;
    const btVector3 normal = cb.m_hitNormalWorld.normalized();
    // Drops surfaces facing along the ray and hits at its very start.
    if (normal.dot(to - from) > 0.0f || cb.m_closestHitFraction <= 0.0f) return false;
    hit = RaycastHit{};
    hit.point = FromBt(from.lerp(to, cb.m_closestHitFraction));
    hit.normal = FromBt(normal);
    // A fraction of 0.2 on a length of 50 gives 10.
    hit.distance = cb.m_closestHitFraction * length;
    impl.FillHit(const_cast<Collider*>(this), hit);
    return true;
}

void BoxCollider::setCenter(Vector3 c) {
    center_ = c;
    MarkShapeChanged();
}
void BoxCollider::setSize(Vector3 s) {
    size_ = s;
    MarkShapeChanged();
}
void SphereCollider::setCenter(Vector3 c) {
    center_ = c;
    MarkShapeChanged();
}
void SphereCollider::setRadius(float r) {
    radius_ = r;
    MarkShapeChanged();
}
void CapsuleCollider::setCenter(Vector3 c) {
    center_ = c;
    MarkShapeChanged();
}
void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    MarkShapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    height_ = h;
    MarkShapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
    // Out-of-range axes are clamped: -1 becomes 0 (X), 5 becomes 2 (Z).
    direction_ = std::clamp(axis, 0, 2);
    MarkShapeChanged();
}
void MeshCollider::setSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    MarkShapeChanged();
}
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // A fresh mesh each time, so colliders sharing the previous one keep their triangles.
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = std::move(vertices);
    mesh->triangles = std::move(triangles);
    setSharedMesh(std::move(mesh));
}
void MeshCollider::setConvex(bool on) {
    convex_ = on;
    MarkShapeChanged();
}

}  // namespace fc
