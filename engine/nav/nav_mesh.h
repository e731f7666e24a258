#pragma once
// The navigation server: one Recast-built Detour mesh and one DetourCrowd per
// agent type, rebuilt from the scene's NavMeshSource components at scene load
// and on Build(). Queries and agents of a type use that type's mesh. A build
// from the very same sources and settings as a recent one reuses its mesh.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_area.h"
#include "engine/scene/world.h"

namespace fc {

class NavMeshAgent;
namespace nav {
struct TypeState;
}

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = Mathf::Infinity;
    int mask = 0;  // area mask of the polygon that was hit
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

// Build settings of one kind of agent. The mesh of a type is shrunk by its
// radius, so an agent's centre keeps that far from walls and drops.
struct NavMeshAgentType {
    std::string name;
    float radius = 0.5f;
    float height = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;  // degrees
    int defaultAreaMask = -1;
    float cellSize = 0.3f;    // horizontal voxel size
    float cellHeight = 0.1f;  // vertical voxel size
};

// What the last build did: types built by Recast, types whose mesh came from
// the build cache, and the time taken for all of them.
struct NavMeshBuildReport {
    double seconds = 0.0;
    int typesBuilt = 0;
    int typesReused = 0;
    int typesLoaded = 0;  // of the built ones: read from the disk cache instead
};

class NavMesh final : public WorldSystem {
public:
    static constexpr int AllAreas = -1;

    NavMesh();
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The current world's navigation server.
    static NavMesh& Instance();

    // Rebuilds every agent type's mesh from the active sources; agents re-join.
    static void Build();
    // Adds or replaces an agent type; takes effect at the next build.
    static void AddAgentType(const std::string& name, float radius, float height, float maxClimb = 0.4f,
                             float maxSlope = 45.0f, int defaultAreaMask = AllAreas);
    static void AddAgentType(const NavMeshAgentType& type);
    static const NavMeshAgentType* FindAgentType(std::string_view name);

    // Nearest point on the mesh within maxDistance of pos.
    static bool SamplePosition(Vector3 pos, NavMeshHit& hit, float maxDistance, int areaMask,
                               std::string_view agentType = "Humanoid");
    // Corners of the shortest path; false when no path starts near `from`.
    static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path,
                              std::string_view agentType = "Humanoid");
    // Walks the mesh surface from `from` towards `to`; true when an edge stops it first.
    static bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask,
                        std::string_view agentType = "Humanoid");

    // Polygons in the mesh of a type (0 before a build or without sources).
    static int PolygonCount(std::string_view agentType = "Humanoid");
    // Build time of the last build in seconds, all types together.
    static double lastBuildSeconds();
    static const NavMeshBuildReport& lastBuild();
    // Builds keep their meshes in memory (a few recent ones, for the whole
    // process), so building again from the same sources and settings reuses
    // them; this forgets them all.
    static void ClearBuildCache();
    // Where built meshes are kept between runs (a cache folder of the game's
    // data folder); empty, the default, keeps them in memory only. A file is
    // used only for the exact sources and settings it was built from.
    static void SetDiskCacheFolder(std::filesystem::path folder);
    static std::filesystem::path diskCacheFolder();

    void SourcesChanged();

    SystemPhase phase() const override { return SystemPhase::Navigation; }
    void AfterUpdate(float dt) override;
    void AfterSceneLoad() override;
    void BeforeSceneUnload() override;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace fc
