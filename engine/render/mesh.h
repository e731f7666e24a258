#pragma once
// Triangle meshes and the unit primitives content builds everything from.
// Winding: for each triangle, Cross(v1 - v0, v2 - v0) points out of the front
// face, which therefore appears clockwise on screen (the backend culls with
// glFrontFace(GL_CW)).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;  // optional, one per vertex
    std::vector<int> triangles;
    Bounds bounds;

    // The shared, cached unit mesh of a shape (cube 1x1x1 centred, sphere of
    // diameter 1, cylinder and capsule 2 high and 1 across, plane 10x10 on XZ
    // facing up, quad 1x1 on XY facing -Z). Clone before editing one.
    static MeshPtr Primitive(PrimitiveType type);
    // The same shape in fewer triangles, for where it is drawn small: detail
    // 1 and 2 are coarser and coarser; nullptr for a shape that has none
    // (cube, plane, quad, and the cylinder, already cheap).
    static MeshPtr PrimitiveCoarse(PrimitiveType type, int detail);
    MeshPtr Clone() const { return std::make_shared<Mesh>(*this); }

    void RecalculateNormals();
    void RecalculateBounds();
    // Call after editing the arrays so a backend uploads them again.
    void MarkModified() { ++version_; }
    unsigned version() const { return version_; }
    int vertexCount() const { return static_cast<int>(vertices.size()); }

private:
    unsigned version_ = 0;
};

// Holds the mesh a MeshRenderer draws. mesh() gives this filter its own copy
// on first use, as the familiar engine does; sharedMesh() never copies.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr m) : sharedMesh_(std::move(m)) {}

    const MeshPtr& sharedMesh() const { return sharedMesh_; }
    void setSharedMesh(MeshPtr m) {
        sharedMesh_ = std::move(m);
        ownsMesh_ = false;
    }
    const MeshPtr& mesh();
    void setMesh(MeshPtr m) {
        sharedMesh_ = std::move(m);
        ownsMesh_ = true;
    }

private:
    MeshPtr sharedMesh_;
    bool ownsMesh_ = false;
};

}  // namespace fc
