// Recast build of one agent type's mesh: the sources' triangles are voxelised
// tile by tile, so a large city builds in pieces of a fixed size.
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"
#include "engine/scene/transform.h"

namespace fc::nav {
namespace {

// Side of a tile in cells, without its border. It is only a starting value: BuildBlueprint doubles
// it until the tile count fits kMaxTileBits.
constexpr int kTileCells = 64;
// Twelve bits allow 4096 tiles and leave ten bits, or 1024 polygons, for each of them.
constexpr int kMaxTileBits = 12;  // Detour's 32-bit references share 22 bits between tiles and polygons
// Six is also the most vertices Detour accepts in a polygon, so a higher value would make
// dtCreateNavMeshData refuse the tiles.
constexpr int kVertsPerPoly = 6;

// Passes on Recast's errors alone; its progress messages and warnings are dropped, and its timers
// are off.
class LogContext final : public rcContext {
public:
    LogContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Debug::LogError("NavMesh build: " + std::string(msg, static_cast<size_t>(len)));
    }
};

// Lets unique_ptr free Recast objects with their own free functions, so the many early returns in
// BuildTile need no clean-up code.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// One tile's input. BuildBlueprint reuses a single job for all tiles; verts and boxes only point
// at data that must outlive it. The triangles index the whole vertex array, and areas holds one
// entry per triangle. The vertices are already lowered, while the boxes are not, hence the lower
// field.
struct TileJob {
    rcConfig cfg;
    int tx = 0, ty = 0;
    const float* verts = nullptr;
    int vertCount = 0;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<const UprightBox*> boxes;
    float lower = 0.0f;  // how far all input is lowered (see BuildNavMesh)
};

// A solid column in every cell whose centre lies inside the box, as the
// triangle rasteriser would have produced from the box's faces.
bool AddBoxSpans(rcContext& ctx, rcHeightfield& hf, const UprightBox& box, float lower, int mergeThreshold) {
    // Half the extent of the turned box along world x, then z. With halves of 2 and 1 turned by 45
    // degrees, each is about 0.71 * 2 + 0.71 * 1 = 2.12.
    const float reachX = std::fabs(box.axisX.x) * box.halfX + std::fabs(box.axisZ.x) * box.halfZ;
    const float reachZ = std::fabs(box.axisX.z) * box.halfX + std::fabs(box.axisZ.z) * box.halfZ;
    const float inv = 1.0f / hf.cs;
    const int x0 = std::max(0, static_cast<int>(std::floor((box.centre.x - reachX - hf.bmin[0]) * inv)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box.centre.x + reachX - hf.bmin[0]) * inv)));
    const int z0 = std::max(0, static_cast<int>(std::floor((box.centre.z - reachZ - hf.bmin[2]) * inv)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box.centre.z + reachZ - hf.bmin[2]) * inv)));
    // A box that misses the grid is no failure: clamping has crossed the ranges, and there is
    // nothing to add. False is kept for a span that could not be added.
    if (x0 > x1 || z0 > z1) return true;
    const float bottom = box.bottom - lower - hf.bmin[1], top = box.top - lower - hf.bmin[1];
    if (top < 0.0f || bottom > hf.bmax[1] - hf.bmin[1]) return true;
    // Rounding outwards keeps the whole box solid: with cells 0.2 high, a box from 0.5 to 0.9
    // above the grid floor fills cells 2 up to 5. The smin + 1 gives a box of no height a column
    // one cell thick.
    const int smin = std::clamp(static_cast<int>(std::floor(bottom / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
    const int smax = std::clamp(static_cast<int>(std::ceil(top / hf.ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs - box.centre.x;
            const float dz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs - box.centre.z;
            // The offset from the box's centre is projected on its own axes, which have unit
            // length, so the result compares directly with the half sizes. A cell the box merely
            // clips, with its centre outside, stays empty.
            if (std::fabs(dx * box.axisX.x + dz * box.axisX.z) > box.halfX) continue;
            if (std::fabs(dx * box.axisZ.x + dz * box.axisZ.z) > box.halfZ) continue;
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                           box.area, mergeThreshold))
                return false;
        }
    }
    return true;
}

// One tile's Detour data, or null when the tile holds nothing walkable.
unsigned char* BuildTile(rcContext& ctx, const TileJob& job, const NavMeshAgentType& type, int maxPolys,
                         int& dataSize) {
    rcConfig cfg = job.cfg;
    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Where two surfaces meet within a cell of height the higher area id wins;
    // any more apart, the upper one does, so a kerb stays sidewalk over a road.
    constexpr int kAreaMerge = 1;
    // A tile reached by boxes alone has no triangles, so rasterising is skipped and the boxes
    // below fill the heightfield.
    if (!job.areas.empty() && !rcRasterizeTriangles(&ctx, job.verts, job.vertCount, job.tris.data(), job.areas.data(),
                                                    static_cast<int>(job.areas.size()), *hf, kAreaMerge))
        return nullptr;
    for (const UprightBox* box : job.boxes)
        if (!AddBoxSpans(ctx, *hf, *box, job.lower, kAreaMerge)) return nullptr;
    // Makes low obstacles that can be stepped onto walkable first; the next filter then removes
    // the spans without headroom, including any this one has just added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return nullptr;
    // The compact field holds all that later steps need, so the solid one is released early to
    // keep the peak memory down.
    hf.reset();
    // No walkable span is an ordinary outcome, so this returns null without logging, as do the
    // empty contour and polygon checks below.
    if (chf->spanCount == 0) return nullptr;
    // Pulls the walkable area back from walls and edges by the agent's radius, so that an agent
    // whose centre is on the mesh has room for its body.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    // Monotone partitioning needs no distance field (the dearest step of the
    // watershed one) and, unlike layer partitioning, keeps areas apart.
    if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    ContoursPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return nullptr;
    if (cset->nconts == 0) return nullptr;
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
    if (pmesh->npolys == 0) return nullptr;
    // A polygon's index must fit the bits its reference has left for it. A tile above that limit
    // is dropped whole, while the other tiles still build.
    if (pmesh->npolys > maxPolys) {
        Debug::LogError("NavMesh build: too many polygons in one tile for agent type " + type.name);
        return nullptr;
    }
    // Height detail: without it a road polygon takes the kerb's height along its edge.
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return nullptr;

    // Detour keeps the kind of surface as the polygon's area and its mask bit as the flags filters test.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Until here the areas are Recast ids from RecastAreaOf. They must be turned back before
        // the data is created, since the filters from MakeFilter test the AreaMask bits stored
        // here.
        const NavArea area = NavAreaOfRecast(pmesh->areas[i]);
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(AreaMask(area));
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their namesakes in cfg, which count cells.
    params.walkableHeight = type.height;
    params.walkableRadius = type.radius;
    params.walkableClimb = type.maxClimb;
    params.tileX = job.tx;
    // Detour's tile y runs along world z.
    params.tileY = job.ty;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so neighbouring tiles meet exactly at
    // their seam and can be linked.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    // Allocated by Detour; the caller owns it and must release it with dtFree.
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return nullptr;
    return data;
}

// The fewest bits that can number v things: 1 gives 0, 5 gives 3, 4096 gives 12.
int CeilLog2(int v) {
    int bits = 0;
    while ((1 << bits) < v) ++bits;
    return bits;
}

}  // namespace

// Ids start at 1 because 0 marks unwalkable surface in Recast. Their order matters too, as the
// higher id wins when surfaces merge: road over sidewalk over ground. Keep this the exact inverse
// of NavAreaOfRecast.
unsigned char RecastAreaOf(NavArea area) {
    switch (area) {
        case NavArea::Ground:
            return 1;
        case NavArea::Sidewalk:
            return 2;
        case NavArea::Road:
            return 3;
    }
    return 1;
}

NavArea NavAreaOfRecast(unsigned char id) {
    switch (id) {
        case 2:
            return NavArea::Sidewalk;
        case 3:
            return NavArea::Road;
        default:
            return NavArea::Ground;
    }
}

// Tells whether a source can be voxelised as an upright box by AddBoxSpans rather than as
// triangles. When it returns false, box is untouched; when true, everything but box.area has been
// filled in.
bool AsUprightBox(const NavMeshSource& source, UprightBox& box) {
    if (source.shape != NavMeshSource::Shape::Box) return false;
    const Transform& t = source.transform();
    const Vector3 ex = t.TransformVector({source.size.x * 0.5f, 0, 0});
    const Vector3 ey = t.TransformVector({0, source.size.y * 0.5f, 0});
    const Vector3 ez = t.TransformVector({0, 0, source.size.z * 0.5f});
    const float lx = ex.magnitude(), lz = ez.magnitude();
    // Relative to the edge's length: a half edge 10 long may rise by at most 0.001.
    constexpr float kTilt = 1e-4f;
    // Local x and z must stay level and square to each other, local y plumb.
    if (std::fabs(ex.y) > kTilt * lx || std::fabs(ez.y) > kTilt * lz) return false;
    if (std::fabs(ey.x) > kTilt * std::fabs(ey.y) || std::fabs(ey.z) > kTilt * std::fabs(ey.y)) return false;
    // A sheared footprint cannot be described by two half sizes along square axes.
    if (std::fabs(Vector3::Dot(ex, ez)) > kTilt * lx * lz) return false;
    box.centre = t.TransformPoint(Vector3::zero());
    box.halfX = lx;
    box.halfZ = lz;
    // An edge of no length has no direction, so a world axis stands in and the division by zero is
    // avoided.
    box.axisX = lx > 0.0f ? Vector3{ex.x, 0, ex.z} / lx : Vector3::right();
    box.axisZ = lz > 0.0f ? Vector3{ez.x, 0, ez.z} / lz : Vector3::forward();
    // The absolute value keeps bottom below top even when the box's local y points down.
    box.bottom = box.centre.y - std::fabs(ey.y);
    box.top = box.centre.y + std::fabs(ey.y);
    return true;
}

// Detour's polygon flags are 16 bits wide, so higher bits of the mask are cut off. A mask of 0
// lets no polygon through; -1 admits each one that has a flag set.
dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

// Builds the tile data that MakeMesh later turns into meshes. Null means there was no geometry; a
// tile that yields nothing is merely left out, so a blueprint can come back with few tiles or
// none.
std::shared_ptr<const MeshBlueprint> BuildBlueprint(const BuildGeometry& geometry, const NavMeshAgentType& type) {
    const int triCount = static_cast<int>(geometry.areas.size());
    if (geometry.empty()) return nullptr;
    LogContext ctx;

    rcConfig base{};
    base.cs = std::max(0.05f, type.cellSize);
    base.ch = std::max(0.02f, type.cellHeight);
    base.walkableSlopeAngle = std::clamp(type.maxSlope, 0.0f, 89.0f);
    // Each size is rounded to the cautious side: height and radius up, climb down, so a climb of
    // 0.4 with cells 0.15 high allows 2 cells, not 3. Recast needs a height of at least 3 cells.
    // The small amount taken off the radius stops a quotient such as 5.0000005 from becoming 6.
    base.walkableHeight = std::max(3, static_cast<int>(std::ceil(type.height / base.ch)));
    base.walkableClimb = std::max(0, static_cast<int>(std::floor(type.maxClimb / base.ch)));
    base.walkableRadius = std::max(0, static_cast<int>(std::ceil(type.radius / base.cs - 1e-3f)));
    base.maxEdgeLen = static_cast<int>(12.0f / base.cs);
    base.maxSimplificationError = 1.3f;
    // Both count cells: isolated patches below 16 (4 by 4) are removed, and regions below 400 (20
    // by 20) are joined to a neighbour where possible.
    base.minRegionArea = 16;
    base.mergeRegionArea = 400;
    base.maxVertsPerPoly = kVertsPerPoly;
    // Erosion must see obstacles just across the seam, or neighbouring tiles would disagree there.
    // The three further cells are padding. A radius of 3 cells gives a border of 6 and a grid of
    // 64 + 12 = 76 cells a side.
    base.borderSize = base.walkableRadius + 3;
    base.detailSampleDist = base.cs * 6.0f;  // must stay above zero: Recast 1.5.1 runs away on 0
    base.detailSampleMaxError = base.ch;

    int gridW = 0, gridH = 0;
    rcCalcGridSize(geometry.bmin, geometry.bmax, base.cs, &gridW, &gridH);
    int tileCells = kTileCells;
    int tilesX = 0, tilesZ = 0;
    // Larger tiles until their number fits. A grid of 10000 by 10000 cells needs 157 * 157 tiles
    // of 64 cells, then 79 * 79 of 128, both above 4096; 256 cells give 40 * 40 = 1600, which
    // passes.
    for (;;) {
        tilesX = std::max(1, (gridW + tileCells - 1) / tileCells);
        tilesZ = std::max(1, (gridH + tileCells - 1) / tileCells);
        if (CeilLog2(tilesX * tilesZ) <= kMaxTileBits) break;
        tileCells *= 2;
    }
    base.tileSize = tileCells;
    base.width = tileCells + base.borderSize * 2;
    base.height = tileCells + base.borderSize * 2;
    const float tileWorld = static_cast<float>(tileCells) * base.cs;

    const int tileBits = CeilLog2(tilesX * tilesZ);
    // The polygons get the bits the tiles leave over, up to 16: 1600 tiles take 11 bits, leaving
    // 11, or 2048 polygons a tile. Detour's init fails if the two together exceed 22.
    const int polyBits = std::min(22 - tileBits, 16);
    dtNavMeshParams meshParams{};
    // The same origin as the tile bounds computed below; the two must agree for tile x and y to
    // match their place in the world.
    rcVcopy(meshParams.orig, geometry.bmin);
    meshParams.tileWidth = tileWorld;
    meshParams.tileHeight = tileWorld;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << polyBits;
    auto blueprint = std::make_shared<MeshBlueprint>();
    blueprint->params = meshParams;

    // Recast rounds surface heights up to the next cell; lowering the input by
    // half a cell centres that error on the true surface.
    const float lower = base.ch * 0.5f;
    // A copy, because the geometry is const; only the y of each vertex is changed.
    std::vector<float> verts = geometry.verts;
    for (size_t i = 1; i < verts.size(); i += 3) verts[i] -= lower;
    const int vertCount = static_cast<int>(verts.size() / 3);

    // Slope depends on the type; the area of each steep triangle is cleared here once.
    std::vector<unsigned char> areas = geometry.areas;
    if (triCount > 0)
        rcClearUnwalkableTriangles(&ctx, base.walkableSlopeAngle, verts.data(), vertCount, geometry.tris.data(),
                                   triCount, areas.data());

    // Steep triangles (walls of boxes) still take part, as solid that blocks headroom.
    // Each tile voxelises only the triangles that reach into it (with its border).
    std::vector<std::vector<int>> buckets(static_cast<size_t>(tilesX * tilesZ));
    const float border = static_cast<float>(base.borderSize) * base.cs;
    for (int t = 0; t < triCount; ++t) {
        float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[static_cast<size_t>(geometry.tris[static_cast<size_t>(t * 3 + k)]) * 3];
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        // Widening by the border puts a triangle near a seam in several tiles. With tiles 12.8
        // wide and a border of 1.2, one from x 12 to 13 goes into tiles 0 and 1.
        const int x0 = std::max(0, static_cast<int>(std::floor((minX - border - geometry.bmin[0]) / tileWorld)));
        const int x1 =
            std::min(tilesX - 1, static_cast<int>(std::floor((maxX + border - geometry.bmin[0]) / tileWorld)));
        const int z0 = std::max(0, static_cast<int>(std::floor((minZ - border - geometry.bmin[2]) / tileWorld)));
        const int z1 =
            std::min(tilesZ - 1, static_cast<int>(std::floor((maxZ + border - geometry.bmin[2]) / tileWorld)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z * tilesX + x)].push_back(t);
    }

    // Boxes are spread over the tiles by the same rule, with the border added to their reach. The
    // pointers refer to geometry.boxes, which is not changed during the build.
    std::vector<std::vector<const UprightBox*>> boxBuckets(static_cast<size_t>(tilesX * tilesZ));
    for (const UprightBox& box : geometry.boxes) {
        const float reachX = std::fabs(box.axisX.x) * box.halfX + std::fabs(box.axisZ.x) * box.halfZ + border;
        const float reachZ = std::fabs(box.axisX.z) * box.halfX + std::fabs(box.axisZ.z) * box.halfZ + border;
        const int x0 =
            std::max(0, static_cast<int>(std::floor((box.centre.x - reachX - geometry.bmin[0]) / tileWorld)));
        const int x1 =
            std::min(tilesX - 1, static_cast<int>(std::floor((box.centre.x + reachX - geometry.bmin[0]) / tileWorld)));
        const int z0 =
            std::max(0, static_cast<int>(std::floor((box.centre.z - reachZ - geometry.bmin[2]) / tileWorld)));
        const int z1 =
            std::min(tilesZ - 1, static_cast<int>(std::floor((box.centre.z + reachZ - geometry.bmin[2]) / tileWorld)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) boxBuckets[static_cast<size_t>(z * tilesX + x)].push_back(&box);
    }

    TileJob job;
    job.verts = verts.data();
    job.lower = lower;
    job.vertCount = vertCount;
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            const std::vector<int>& bucket = buckets[static_cast<size_t>(z * tilesX + x)];
            job.boxes = boxBuckets[static_cast<size_t>(z * tilesX + x)];
            if (bucket.empty() && job.boxes.empty()) continue;
            job.cfg = base;
            job.tx = x;
            job.ty = z;
            job.cfg.bmin[0] = geometry.bmin[0] + static_cast<float>(x) * tileWorld - border;
            // The input was lowered by half a cell, so the grid starts one cell deeper; otherwise
            // the lowest surfaces would fall below its floor.
            job.cfg.bmin[1] = geometry.bmin[1] - base.ch;
            job.cfg.bmin[2] = geometry.bmin[2] + static_cast<float>(z) * tileWorld - border;
            job.cfg.bmax[0] = geometry.bmin[0] + static_cast<float>(x + 1) * tileWorld + border;
            job.cfg.bmax[1] = geometry.bmax[1];
            job.cfg.bmax[2] = geometry.bmin[2] + static_cast<float>(z + 1) * tileWorld + border;
            job.tris.clear();
            job.areas.clear();
            for (int t : bucket) {
                for (int k = 0; k < 3; ++k) job.tris.push_back(geometry.tris[static_cast<size_t>(t * 3 + k)]);
                job.areas.push_back(areas[static_cast<size_t>(t)]);
            }
            int size = 0;
            unsigned char* data = BuildTile(ctx, job, type, meshParams.maxPolys, size);
            if (data == nullptr) continue;
            // The bytes are copied into the blueprint's own storage, so Detour's buffer can be
            // released at once.
            blueprint->tiles.emplace_back(data, data + size);
            dtFree(data);
        }
    }
    return blueprint;
}

// Counts the tile contents and the struct itself, not the vectors' own overhead.
size_t MeshBlueprint::bytes() const {
    size_t total = sizeof(MeshBlueprint);
    for (const auto& tile : tiles) total += tile.size();
    return total;
}

// The blueprint is only read, so any number of meshes can be made from it. Null is returned when
// the mesh cannot be set up or memory for a tile runs out.
MeshPtr MakeMesh(const MeshBlueprint& blueprint, const std::string& typeName) {
    MeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&blueprint.params))) {
        Debug::LogError("NavMesh build: could not set up the mesh for agent type " + typeName);
        return nullptr;
    }
    // The mesh links its tiles inside their data, so each mesh gets its own copy.
    for (const auto& tile : blueprint.tiles) {
        // Must come from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        if (data == nullptr) return nullptr;
        std::memcpy(data, tile.data(), tile.size());
        // The mesh owns the data only once addTile succeeds. After a failure it still belongs to
        // this function, which frees it and goes on without that tile.
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr)))
            dtFree(data);
    }
    return mesh;
}

}  // namespace fc::nav
