#pragma once
// Detour-side state of the navigation server, shared by the mesh and agent
// sources of this folder only: nothing outside engine/nav includes it.
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"

namespace fc {
namespace nav {

struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
using MeshPtr = std::unique_ptr<dtNavMesh, MeshDeleter>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, QueryDeleter>;
using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;

// A box source standing upright (turned about y only): voxelised straight
// into columns, far cheaper than clipping its twelve triangles cell by cell.
struct UprightBox {
    Vector3 centre;
    Vector3 axisX, axisZ;  // unit, horizontal
    float halfX = 0, halfZ = 0;
    float bottom = 0, top = 0;
    unsigned char area = 0;
};

// Every source in world space: triangles with the Recast area id of each, and upright boxes.
struct BuildGeometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<UprightBox> boxes;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    bool empty() const { return areas.empty() && boxes.empty(); }
};

// The source as an upright box, when it is one.
bool AsUprightBox(const NavMeshSource& source, UprightBox& box);

// Recast keeps the higher id where surfaces meet at one height, so the more
// specific kind wins: a road laid over open ground stays road.
unsigned char RecastAreaOf(NavArea area);
NavArea NavAreaOfRecast(unsigned char id);

// One type's mesh as Detour tile data that no mesh has linked yet.
struct MeshBlueprint {
    dtNavMeshParams params{};
    std::vector<std::vector<unsigned char>> tiles;
    size_t bytes() const;
};

// The Recast build; null when there is nothing to build from.
std::shared_ptr<const MeshBlueprint> BuildBlueprint(const BuildGeometry& geometry, const NavMeshAgentType& type);
// A mesh of its own made from copies of the blueprint's tiles.
MeshPtr MakeMesh(const MeshBlueprint& blueprint, const std::string& typeName);

// Built blueprints of recent builds, for the whole process: a scene loaded
// again from the same sources (the city after each mission) skips Recast.
// An entry matches on the exact geometry and the settings that shape a mesh.
class BuildCache {
public:
    static constexpr size_t kMaxEntries = 8;

    static BuildCache& Shared();

    std::shared_ptr<const MeshBlueprint> Find(const BuildGeometry& geometry, uint64_t geometryHash,
                                              const NavMeshAgentType& type);
    void Store(std::shared_ptr<const BuildGeometry> geometry, uint64_t geometryHash, const NavMeshAgentType& type,
               std::shared_ptr<const MeshBlueprint> blueprint);
    void Clear();
    size_t size() const;

private:
    struct Entry {
        std::shared_ptr<const BuildGeometry> geometry;
        uint64_t geometryHash = 0;
        NavMeshAgentType settings;
        std::shared_ptr<const MeshBlueprint> blueprint;
        uint64_t lastUse = 0;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    uint64_t uses_ = 0;
};

// Built blueprints kept on disk between runs, in one folder (none: off).
class DiskCache {
public:
    enum class LoadStatus { Missing, Loaded, Unusable, OtherVersion };
    struct LoadResult {
        LoadStatus status = LoadStatus::Missing;
        std::shared_ptr<const MeshBlueprint> blueprint;
    };

    static DiskCache& Shared();

    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path PathFor(uint64_t geometryHash, const NavMeshAgentType& type) const;
    LoadResult Load(const BuildGeometry& geometry, uint64_t geometryHash, const NavMeshAgentType& type) const;
    bool Save(const BuildGeometry& geometry, uint64_t geometryHash, const NavMeshAgentType& type,
              const MeshBlueprint& blueprint) const;

private:
    std::filesystem::path folder_;
};

uint64_t HashGeometry(const BuildGeometry& geometry);
bool SameGeometry(const BuildGeometry& a, const BuildGeometry& b);
// Only the settings that change the built mesh: not the name or area mask.
bool SameShape(const NavMeshAgentType& a, const NavMeshAgentType& b);

dtQueryFilter MakeFilter(int areaMask);

// The crowd's avoidance settings: one slot for each quality, from low to high. More
// divisions, rings and depth sample more candidate velocities round an agent.
struct AvoidanceSampling {
    unsigned char divisions, rings, depth;
};
inline constexpr int kAvoidanceQualities = 4;
inline constexpr std::array<AvoidanceSampling, kAvoidanceQualities> kAvoidanceSampling = {{
    {5, 2, 1},  // low
    {5, 2, 2},  // medium
    {7, 2, 3},  // good
    {7, 3, 3},  // high
}};
inline int AvoidanceSlot(ObstacleAvoidanceType type) {
    const int slot = static_cast<int>(type) - static_cast<int>(ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    return slot < 0 ? 0 : (slot >= kAvoidanceQualities ? kAvoidanceQualities - 1 : slot);
}

inline Vector3 ToVector(const float* p) {
    return {p[0], p[1], p[2]};
}
inline void ToFloats(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

struct TypeState {
    NavMeshAgentType settings;
    MeshPtr mesh;
    QueryPtr query;
    CrowdPtr crowd;
    int capacity = 0;
    std::array<int, DT_CROWD_MAX_QUERY_FILTER_TYPE> filterMasks{};
    int filterCount = 0;
    std::vector<NavMeshAgent*> members;  // by crowd index
};

}  // namespace nav

struct NavMesh::Impl {
    std::vector<std::unique_ptr<nav::TypeState>> types;
    std::vector<NavMeshAgent*> agents;  // enabled agents, in the order they were enabled
    int sourceChanges = 0;
    bool everBuilt = false;
    NavMeshBuildReport lastBuild;

    nav::TypeState* FindType(std::string_view name);
    void BuildNow();
    // The blueprint from the disk cache, else from Recast (kept on disk for next time).
    std::shared_ptr<const nav::MeshBlueprint> LoadOrBuild(const nav::BuildGeometry& geometry, uint64_t hash,
                                                          const NavMeshAgentType& type);
    void DropMeshes();
    void EnsureBuilt();
    // Adds an agent to its type's crowd, growing the crowd when full; -1 on failure.
    int AddToCrowd(nav::TypeState& type, const float* pos, const dtCrowdAgentParams& params);
    int FilterSlot(nav::TypeState& type, int areaMask);
    void AddType(const NavMeshAgentType& type);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

private:
    bool loadedLast_ = false;  // the last LoadOrBuild read its blueprint from disk
    void MakeCrowd(nav::TypeState& type, int capacity);
    void GrowCrowd(nav::TypeState& type);
};

}  // namespace fc
