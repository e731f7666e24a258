// Reuse of built meshes across scene loads. The key is a hash of every input
// value, but a hit also needs the stored geometry to compare equal, so a hash
// collision can never hand out another city's mesh.
#include <algorithm>
#include <bit>

#include "engine/nav/nav_internal.h"

namespace fc::nav {
namespace {

class Hasher {
public:
    // Multiplying after the xor makes the order of values count, and even a 0 changes the state,
    // so runs of zeros of different lengths hash apart.
    void Add(uint32_t v) {
        h_ ^= v;
        h_ *= 0x100000001b3ull;
    }
    // Hashes the bit pattern, in step with SameBits: 0.0 and -0.0 count as different, and a NaN
    // equals an identical NaN.
    void Add(float v) { Add(std::bit_cast<uint32_t>(v)); }
    void Add(int v) { Add(static_cast<uint32_t>(v)); }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t value() const {
        // Final mix, so entries differing in a few low bits still spread.
        uint64_t h = h_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool SameBits(Vector3 a, Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

bool SameBox(const UprightBox& a, const UprightBox& b) {
    return SameBits(a.centre, b.centre) && SameBits(a.axisX, b.axisX) && SameBits(a.axisZ, b.axisZ) &&
           SameBits(a.halfX, b.halfX) && SameBits(a.halfZ, b.halfZ) && SameBits(a.bottom, b.bottom) &&
           SameBits(a.top, b.top) && a.area == b.area;
}

}  // namespace

// Covers the geometry alone. The agent settings are left out, so a lookup has to compare them
// separately, as Find does with SameShape.
uint64_t HashGeometry(const BuildGeometry& g) {
    Hasher h;
    // The count goes in ahead of the values, so moving a value from one list to the next changes
    // the hash.
    h.Add(static_cast<int>(g.verts.size()));
    for (const float v : g.verts) h.Add(v);
    h.Add(static_cast<int>(g.tris.size()));
    for (const int t : g.tris) h.Add(t);
    for (const unsigned char a : g.areas) h.Add(static_cast<int>(a));
    h.Add(static_cast<int>(g.boxes.size()));
    for (const UprightBox& b : g.boxes) {
        h.Add(b.centre);
        h.Add(b.axisX);
        h.Add(b.axisZ);
        h.Add(b.halfX);
        h.Add(b.halfZ);
        h.Add(b.bottom);
        h.Add(b.top);
        h.Add(static_cast<int>(b.area));
    }
    for (int i = 0; i < 3; ++i) {
        h.Add(g.bmin[i]);
        h.Add(g.bmax[i]);
    }
    return h.value();
}

bool SameGeometry(const BuildGeometry& a, const BuildGeometry& b) {
    // The sizes must be compared first: the std::equal calls below take no end for b and would
    // read past it if b were shorter.
    if (a.verts.size() != b.verts.size() || a.tris != b.tris || a.areas != b.areas || a.boxes.size() != b.boxes.size())
        return false;
    for (int i = 0; i < 3; ++i)
        if (!SameBits(a.bmin[i], b.bmin[i]) || !SameBits(a.bmax[i], b.bmax[i])) return false;
    if (!std::equal(a.verts.begin(), a.verts.end(), b.verts.begin(), [](float x, float y) { return SameBits(x, y); }))
        return false;
    return std::equal(a.boxes.begin(), a.boxes.end(), b.boxes.begin(), SameBox);
}

// Only these six settings decide whether a mesh can be shared; anything else in the agent type is
// ignored.
bool SameShape(const NavMeshAgentType& a, const NavMeshAgentType& b) {
    return SameBits(a.radius, b.radius) && SameBits(a.height, b.height) && SameBits(a.maxClimb, b.maxClimb) &&
           SameBits(a.maxSlope, b.maxSlope) && SameBits(a.cellSize, b.cellSize) && SameBits(a.cellHeight, b.cellHeight);
}

BuildCache& BuildCache::Shared() {
    static BuildCache cache;
    return cache;
}

// Tests run from cheap to dear: the hash, then six floats, then the whole geometry. A hit renews
// lastUse, which keeps the entry from being the next one dropped. The returned pointer shares
// ownership, so the mesh outlives its entry.
std::shared_ptr<const MeshBlueprint> BuildCache::Find(const BuildGeometry& geometry, uint64_t geometryHash,
                                                      const NavMeshAgentType& type) {
    const std::lock_guard lock(mutex_);
    for (Entry& e : entries_) {
        if (e.geometryHash != geometryHash || !SameShape(e.settings, type)) continue;
        if (!SameGeometry(*e.geometry, geometry)) continue;
        e.lastUse = ++uses_;
        return e.blueprint;
    }
    return nullptr;
}

void BuildCache::Store(std::shared_ptr<const BuildGeometry> geometry, uint64_t geometryHash,
                       const NavMeshAgentType& type, std::shared_ptr<const MeshBlueprint> blueprint) {
    const std::lock_guard lock(mutex_);
    if (entries_.size() >= kMaxEntries) {
        // Makes room before adding, by dropping the entry used longest ago: with lastUse 5, 2 and
        // 9, the one with 2 goes.
        const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        entries_.erase(oldest);
    }
    entries_.push_back({std::move(geometry), geometryHash, type, std::move(blueprint), ++uses_});
}

// Blueprints already handed out stay alive through their own shared pointers.
void BuildCache::Clear() {
    const std::lock_guard lock(mutex_);
    entries_.clear();
}

size_t BuildCache::size() const {
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace fc::nav
