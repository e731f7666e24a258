#pragma once
// Colliders: the shapes an object has in the physics world. A collider with no
// Rigidbody in its parents is static; moving its transform by code moves it
// in the world at the next step or query. A collider on a child object of a
// body is a part of that body. Shapes are built lazily, so fields set right
// after AddComponent are seen.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

class Rigidbody;
struct Ray;
struct RaycastHit;

namespace detail {
struct ColliderSlot;
struct PhysicsImpl;
}  // namespace detail

class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh, Controller, Wheel };

    // Read when the collider enters the world; setIsTrigger changes it later.
    bool isTrigger = false;
    void setIsTrigger(bool on);

    // The layers (a mask of bits 1 << layer) of the objects this collider does
    // not meet: no contact, no trigger callbacks either way. For a static or
    // moving collider and a trigger riding on a body (a body's solid parts meet
    // as the body does); a body counts as on the layer of its own object.
    // Layers are read as the collider or body is built. Queries ignore it.
    //
    //   spawnerSphere->setExcludeLayers(~(1 << Layers::IgnoreRaycast));  // meets sensors only
    int excludeLayers() const { return excludeLayers_; }
    void setExcludeLayers(int mask);

    // World-space box around the collider; empty (zero size at the position) while it is not in the world.
    Bounds bounds() const;
    // The nearest Rigidbody in this object and its parents, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // A ray against this collider alone.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    virtual Kind kind() const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    // The shape changed: rebuild it before the next step or query.
    void MarkShapeChanged();

private:
    friend struct detail::PhysicsImpl;
    detail::ColliderSlot* slot_ = nullptr;
    int excludeLayers_ = 0;
};

class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    Vector3 size() const { return size_; }
    void setSize(Vector3 s);
    Kind kind() const override { return Kind::Box; }

private:
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    float radius() const { return radius_; }
    void setRadius(float r);
    Kind kind() const override { return Kind::Sphere; }

private:
    Vector3 center_{};
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    float radius() const { return radius_; }
    void setRadius(float r);
    // Total height, end caps included.
    float height() const { return height_; }
    void setHeight(float h);
    // Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void setDirection(int axis);
    Kind kind() const override { return Kind::Capsule; }

private:
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Triangles in the collider's local space; one copy may serve many colliders.
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
};

// A triangle mesh for static geometry (roads, ground, buildings). On a
// dynamic body, or with convex set, the convex hull of the vertices is used.
class MeshCollider final : public Collider {
public:
    std::shared_ptr<const CollisionMesh> sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    bool convex() const { return convex_; }
    void setConvex(bool on);
    Kind kind() const override { return Kind::Mesh; }

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace fc
