#pragma once
// Marks geometry as walkable for the navigation mesh: a box centred on the
// object (with its rotation and scale) or a triangle list in the object's
// local space. The mesh is built from every active source at scene load and
// on NavMesh::Build().
#include <vector>

#include "engine/nav/nav_area.h"
#include "engine/scene/component.h"

namespace fc {

class NavMeshSource : public Component {
public:
    enum class Shape { Box, Triangles };

    Shape shape = Shape::Box;
    Vector3 size{1, 1, 1};          // box size, local to the transform
    std::vector<Vector3> vertices;  // triangle list, local to the transform
    std::vector<int> triangles;     // three indices per triangle; either side may face up
    NavArea area = NavArea::Ground;

    // World-space triangles of this source, appended three vertices each.
    void AppendWorldTriangles(std::vector<Vector3>& out) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace fc
