/*
 * Generates the primitive meshes and keeps a mesh's derived data up to date. A Builder gathers
 * vertices and triangles, the round shapes feed it a profile that is swept about Y, and Finish
 * computes the bounds and hands the mesh over as a shared pointer. The primitives sit in
 * function-local caches, so all callers asking for the same shape and detail hold the same object.
 * Recalculating normals or bounds raises the mesh's version, and MeshFilter::mesh() clones a
 * shared mesh before giving it out.
 */
#include "engine/render/mesh.h"

#include <array>

namespace fc {
namespace {

// Builds meshes by appending quads and triangles with the engine's winding.
struct Builder {
    Mesh mesh;

    int Vertex(Vector3 p, Vector3 n, Vector2 t) {
        // All three arrays grow together, so one index serves position, normal and texture
        // coordinate.
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(t);
        return static_cast<int>(mesh.vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        mesh.triangles.push_back(a);
        mesh.triangles.push_back(b);
        mesh.triangles.push_back(c);
    }
    // Corners in clockwise order as seen from the front.
    void Quad(int a, int b, int c, int d) {
        // Split along the diagonal from a to c; both halves keep the corner order and so face the
        // same way.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    MeshPtr Finish(std::string name) {
        mesh.name = std::move(name);
        mesh.RecalculateBounds();
        // Moves the mesh out, so a Builder is spent after this call.
        return std::make_shared<Mesh>(std::move(mesh));
    }
};

MeshPtr BuildCube() {
    Builder b;
    // Each face: outward normal and two in-plane axes u (right) and v (up) as seen from outside.
    struct Face {
        Vector3 n, u, v;
    };
    // Cross(v, u) must equal n in every row, or that face's corners run the other way round and it
    // is culled from outside. In the first row (0, 1, 0) x (1, 0, 0) is (0, 0, -1), its normal.
    const std::array<Face, 6> faces{{
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    }};
    for (const Face& f : faces) {
        const Vector3 c = f.n * 0.5f;
        // Corners are not shared between faces, since each face needs its own normal and texture
        // coordinates: 24 vertices for 8 corners.
        const int bl = b.Vertex(c - f.u * 0.5f - f.v * 0.5f, f.n, {0, 0});
        const int tl = b.Vertex(c - f.u * 0.5f + f.v * 0.5f, f.n, {0, 1});
        const int tr = b.Vertex(c + f.u * 0.5f + f.v * 0.5f, f.n, {1, 1});
        const int br = b.Vertex(c + f.u * 0.5f - f.v * 0.5f, f.n, {1, 0});
        b.Quad(bl, tl, tr, br);
    }
    return b.Finish("Cube");
}

// A surface of revolution about Y: rings from bottom to top, each ring a
// radius and height, with normals given per ring.
void Lathe(Builder& b, const std::vector<Vector3>& profile, const std::vector<Vector2>& profileNormals, int segments) {
    // Indices are offset by what the builder already holds, so a shape can be put together from
    // several surfaces.
    const int first = static_cast<int>(b.mesh.vertices.size());
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // One vertex more than there are segments: the last lies on the first but has u = 1.
        // Without it the final strip would run the texture backwards from nearly 1 to 0.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            const Vector3 p{profile[r].x * ca, profile[r].y, profile[r].x * sa};
            const Vector3 n =
                Vector3{profileNormals[r].x * ca, profileNormals[r].y, profileNormals[r].x * sa}.normalized();
            // v runs from 0 at the first ring to 1 at the last, so a profile needs at least two
            // rings or this divides by zero.
            b.Vertex(p, n,
                     {static_cast<float>(s) / static_cast<float>(segments),
                      static_cast<float>(r) / static_cast<float>(rings - 1)});
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a is on the lower ring and c directly above it. With 24 segments the stride is 25,
            // so a = first + 3 has c = first + 28.
            const int a = first + r * stride + s, c = a + stride;
            // Angle runs from +X towards +Z, which seen from outside runs right to left.
            b.Quad(a, c, c + 1, a + 1);
        }
}

void Cap(Builder& b, float y, float radius, bool up, int segments) {
    const Vector3 n = up ? Vector3::up() : Vector3::down();
    // The cap has its own rim vertices, because their normals point along Y while those of the
    // wall at the same places point outwards.
    const int centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    const int first = static_cast<int>(b.mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        // The rim angle runs from +X to +Z, which is anticlockwise seen from above, so the upper
        // cap swaps two corners to face up.
        if (up)
            b.Triangle(centre, first + s + 1, first + s);
        else
            b.Triangle(centre, first + s, first + s + 1);
    }
}

constexpr int kSegments = 24;

MeshPtr BuildSphere(int rings = 16, int segments = kSegments) {
    Builder b;
    std::vector<Vector3> profile;
    std::vector<Vector2> normals;
    for (int r = 0; r <= rings; ++r) {
        // From -90 to 90 degrees, pole to pole. With 16 rings, r = 8 gives 0 and the full radius
        // of 0.5 at y = 0.
        const float phi = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(r) / rings;
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), 0});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    Lathe(b, profile, normals, segments);
    return b.Finish("Sphere");
}

MeshPtr BuildCylinder() {
    Builder b;
    // Two rings are enough for the wall; both normals point straight out, so the side shades as
    // round and not bent at the ends.
    Lathe(b, {{0.5f, -1, 0}, {0.5f, 1, 0}}, {{1, 0}, {1, 0}}, kSegments);
    Cap(b, 1.0f, 0.5f, true, kSegments);
    Cap(b, -1.0f, 0.5f, false, kSegments);
    return b.Finish("Cylinder");
}

MeshPtr BuildCapsule(int half = 8, int segments = kSegments) {
    Builder b;
    std::vector<Vector3> profile;
    std::vector<Vector2> normals;
    for (int r = 0; r <= half; ++r) {  // bottom hemisphere, centre at y = -0.5
        const float phi = -Mathf::PI / 2 + (Mathf::PI / 2) * static_cast<float>(r) / half;
        profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), 0});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    // Starts again at angle 0, so the widest ring appears twice, at y = -0.5 and y = 0.5. The band
    // that Lathe lays between them is the straight wall.
    for (int r = 0; r <= half; ++r) {  // top hemisphere, centre at y = 0.5
        const float phi = (Mathf::PI / 2) * static_cast<float>(r) / half;
        profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), 0});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    Lathe(b, profile, normals, segments);
    return b.Finish("Capsule");
}

MeshPtr BuildPlane() {
    Builder b;
    const int n = 10;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            b.Vertex({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, Vector3::up(),
                     {static_cast<float>(x) / n, static_cast<float>(z) / n});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Rows are 11 vertices long for 10 cells, so adding n + 1 steps one row along +Z.
            const int a = z * (n + 1) + x;
            // Seen from above (+Y) with +Z up the screen: a, a+(n+1), a+(n+1)+1, a+1 is clockwise.
            b.Quad(a, a + n + 1, a + n + 2, a + 1);
        }
    return b.Finish("Plane");
}

MeshPtr BuildQuad() {
    Builder b;
    const Vector3 n = Vector3::back();
    const int bl = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    const int tl = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    const int tr = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    const int br = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    b.Quad(bl, tl, tr, br);
    return b.Finish("Quad");
}

}  // namespace

MeshPtr Mesh::Primitive(PrimitiveType type) {
    // Built once per process; they are never edited in place.
    static const std::array<MeshPtr, 6> cache{BuildSphere(), BuildCapsule(), BuildCylinder(),
                                              BuildCube(),   BuildPlane(),   BuildQuad()};
    // The enum value is the index, so the cache must list the shapes in the order of
    // PrimitiveType.
    return cache[static_cast<size_t>(type)];
}

MeshPtr Mesh::PrimitiveCoarse(PrimitiveType type, int detail) {
    // 768 triangles each at full detail; the spheres here 192 and 96, the capsules 216 and 80
    // (segments a multiple of four and an even number of rings keep the full size).
    static const std::array<MeshPtr, 2> spheres{BuildSphere(8, 12), BuildSphere(6, 8)};
    static const std::array<MeshPtr, 2> capsules{BuildCapsule(4, 12), BuildCapsule(2, 8)};
    if (detail < 1 || detail > 2) return nullptr;
    // Detail 1 is the first entry, 8 rings by 12 segments; detail 2 is the second.
    if (type == PrimitiveType::Sphere) return spheres[static_cast<size_t>(detail - 1)];
    if (type == PrimitiveType::Capsule) return capsules[static_cast<size_t>(detail - 1)];
    return nullptr;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    // Stops at the last whole triple, so one or two leftover indices are ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
                   c = static_cast<size_t>(triangles[i + 2]);
        // A negative index becomes a huge size_t in the cast, so this one test rejects it as well.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Unnormalised: larger faces weigh more.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n.Normalize();
    MarkModified();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds{};
    } else {
        Vector3 lo = vertices.front(), hi = vertices.front();
        for (const Vector3& v : vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        // Takes the centre and the full size: corners at -0.5 and 0.5 give centre 0 and size 1.
        bounds = Bounds((lo + hi) * 0.5f, hi - lo);
    }
    MarkModified();
}

const MeshPtr& MeshFilter::mesh() {
    // Copies only on the first call after setSharedMesh; later calls return that same copy. A mesh
    // given through setMesh already counts as owned and is not cloned.
    if (!ownsMesh_ && sharedMesh_) sharedMesh_ = sharedMesh_->Clone();
    ownsMesh_ = true;
    return sharedMesh_;
}

}  // namespace fc
