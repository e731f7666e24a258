#include "engine/nav/nav_mesh_source.h"

#include <array>

#include "engine/nav/nav_mesh.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace fc {
namespace {

// Faces of a unit box as corner indices (bit 0: x, bit 1: y, bit 2: z).
constexpr std::array<std::array<int, 4>, 6> kBoxFaces{{
    {0, 2, 6, 4},  // -x
    {1, 5, 7, 3},  // +x
    {0, 4, 5, 1},  // -y
    {2, 3, 7, 6},  // +y
    {0, 1, 3, 2},  // -z
    {4, 6, 7, 5},  // +z
}};

Vector3 Normal(Vector3 a, Vector3 b, Vector3 c) {
    return Vector3::Cross(b - a, c - a);
}

// Recast treats a triangle as walkable when its normal, taken as
// cross(b - a, c - a), points up; orient each one to face away from `inside`.
void PushOutward(std::vector<Vector3>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
    if (Vector3::Dot(Normal(a, b, c), (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

}  // namespace

void NavMeshSource::AppendWorldTriangles(std::vector<Vector3>& out) const {
    const Transform& t = transform();
    if (shape == Shape::Box) {
        std::array<Vector3, 8> corners;
        for (int i = 0; i < 8; ++i) {
            const Vector3 local{(i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f, (i & 4) != 0 ? 0.5f : -0.5f};
            corners[static_cast<size_t>(i)] = t.TransformPoint(Vector3::Scale(local, size));
        }
        const Vector3 centre = t.TransformPoint(Vector3::zero());
        for (const auto& f : kBoxFaces) {
            const Vector3 a = corners[static_cast<size_t>(f[0])], b = corners[static_cast<size_t>(f[1])];
            const Vector3 c = corners[static_cast<size_t>(f[2])], d = corners[static_cast<size_t>(f[3])];
            PushOutward(out, a, b, c, centre);
            PushOutward(out, a, c, d, centre);
        }
        return;
    }
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int ia = triangles[i], ib = triangles[i + 1], ic = triangles[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
        const Vector3 a = t.TransformPoint(vertices[static_cast<size_t>(ia)]);
        Vector3 b = t.TransformPoint(vertices[static_cast<size_t>(ib)]);
        Vector3 c = t.TransformPoint(vertices[static_cast<size_t>(ic)]);
        // Content marks surfaces, not solids: a floor counts whichever way it was wound.
        if (Normal(a, b, c).y < 0.0f) std::swap(b, c);
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
}

void NavMeshSource::OnEnable() {
    World::Get().System<NavMesh>().SourcesChanged();
}

void NavMeshSource::OnDisable() {
    if (auto* nav = World::Get().FindSystem<NavMesh>()) nav->SourcesChanged();
}

}  // namespace fc
