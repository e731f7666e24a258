/*
 * Turns the scene's geometry sources into one Detour mesh, query and crowd per agent type, then
 * answers path, sample and ray questions on them and steps the crowds each frame. BuildNow drops
 * what exists, gathers the geometry, takes each type's blueprint from memory, disk or Recast in
 * that order, makes the mesh, and lets the registered agents join again. Agents hold a pointer to
 * their type's state and an index into its crowd, so whatever replaces a crowd must detach or
 * re-index them first. Static calls go through the current world's instance; the two caches are
 * shared by the whole process.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/nav/nav_internal.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"

namespace fc {
namespace {

// A fresh game in the same process starts with the cache on disk switched off, as at launch.
const bool kDiskCacheReset = Statics::OnReset([] { nav::DiskCache::Shared().SetFolder({}); });

// Size of the search node pool of each query. When a search uses it up, Detour returns the best
// path so far, which CalculatePath then reports as partial.
constexpr int kQueryNodes = 8192;
// A lower bound, not a limit: GrowCrowd doubles it when the crowd is full.
constexpr int kFirstCrowdCapacity = 64;
// Caps both the polygons of a path and its corners; a longer path keeps its first part.
constexpr int kMaxPathPolys = 2048;

// Fills g with every live source: upright boxes as they are, everything else as triangles with one
// area id each. The bounds grow along the way and are written at the end.
void GatherGeometry(nav::BuildGeometry& g) {
    std::vector<Vector3> tris;
    Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    for (NavMeshSource* source : World::Get().FindObjectsOfType<NavMeshSource>()) {
        // An object about to be destroyed can still be found in the world, and must not leave its
        // shape in the mesh.
        if (source->destroyRequested()) continue;
        const unsigned char area = nav::RecastAreaOf(source->area);
        nav::UprightBox box;
        if (nav::AsUprightBox(*source, box)) {
            box.area = area;
            // Half the width of the turned box along world x, and below along z. With halfX 2 and
            // halfZ 1 turned by 45 degrees, each reach is 0.71 * 2 + 0.71 * 1, about 2.1.
            const float reachX = std::fabs(box.axisX.x) * box.halfX + std::fabs(box.axisZ.x) * box.halfZ;
            const float reachZ = std::fabs(box.axisX.z) * box.halfX + std::fabs(box.axisZ.z) * box.halfZ;
            lo = Vector3::Min(lo, {box.centre.x - reachX, box.bottom, box.centre.z - reachZ});
            hi = Vector3::Max(hi, {box.centre.x + reachX, box.top, box.centre.z + reachZ});
            g.boxes.push_back(box);
            continue;
        }
        tris.clear();
        source->AppendWorldTriangles(tris);
        // Three points make a triangle; one or two left over at the end are ignored.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const int base = static_cast<int>(g.verts.size() / 3);
            for (size_t k = 0; k < 3; ++k) {
                const Vector3 v = tris[i + k];
                g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
                g.tris.push_back(base + static_cast<int>(k));
                lo = Vector3::Min(lo, v);
                hi = Vector3::Max(hi, v);
            }
            g.areas.push_back(area);
        }
    }
    // With no source the bounds are still infinite, so they are not copied and g keeps its zeros.
    if (g.empty()) return;
    nav::ToFloats(lo, g.bmin);
    nav::ToFloats(hi, g.bmax);
}

// Extents of a point-to-mesh search for a type: its radius (the mesh is
// shrunk by it) plus a margin across, its height up and down.
void SnapExtents(const NavMeshAgentType& type, float* ext) {
    // For the built-in types this gives 1.4 across and 2.0 up and down for Humanoid, 2.2 and 1.5
    // for Car.
    ext[0] = ext[2] = type.radius + 1.0f;
    ext[1] = std::max(1.0f, type.height);
}

}  // namespace

// ------------------------------------------------------------------ Impl

nav::TypeState* NavMesh::Impl::FindType(std::string_view name) {
    for (auto& t : types)
        if (t->settings.name == name) return t.get();
    return nullptr;
}

// Agents are detached first because their indexes and type pointers refer to the crowds freed
// below; each tries to join again later. The crowd and query go before the mesh they read. The
// capacity stays, so the next build starts with a crowd as large as this one had become.
void NavMesh::Impl::DropMeshes() {
    for (NavMeshAgent* a : agents) a->Detach();
    for (auto& t : types) {
        t->crowd.reset();
        t->query.reset();
        t->mesh.reset();
        t->members.clear();
        t->filterCount = 0;
    }
}

constexpr float kGridReach = 4.0f;  // agent radii: a third of the crowd's grid square

// Gives the type a new, empty crowd on its present mesh. On failure the crowd is null, which
// callers test for, and the capacity and members are left alone. The reach is 1.6 for a radius of
// 0.4, so grid squares of 4.8; below a radius of 0.25 the minimum of 1 applies.
void NavMesh::Impl::MakeCrowd(nav::TypeState& t, int capacity) {
    t.crowd.reset(dtAllocCrowd());
    // The crowd files its agents in a grid of squares three times this reach; each agent looks for its
    // neighbours some twelve radii around (NavMeshAgent::ApplyParameters), so at four radii a look reads
    // a few squares, not a hundred. It is also how far the crowd looks for the mesh under a new agent,
    // which joins on the mesh already.
    if (!t.crowd || !t.crowd->init(capacity, std::max(1.0f, t.settings.radius * kGridReach), t.mesh.get())) {
        Debug::LogError("NavMesh: could not set up the crowd for agent type " + t.settings.name);
        t.crowd.reset();
        return;
    }
    t.capacity = capacity;
    t.members.assign(static_cast<size_t>(capacity), nullptr);
    // Adaptive sampling, one set of settings for each quality from low to high (see
    // nav::AvoidanceSlot); medium is enough to steer round each other at street scale.
    for (int quality = 0; quality < nav::kAvoidanceQualities; ++quality) {
        dtObstacleAvoidanceParams avoid{};
        avoid.velBias = 0.5f;
        avoid.weightDesVel = 2.0f;
        avoid.weightCurVel = 0.75f;
        avoid.weightSide = 0.75f;
        avoid.weightToi = 2.5f;
        avoid.horizTime = 2.5f;
        avoid.gridSize = 33;
        // The qualities differ in sampling alone; the weights above are the same for all.
        const nav::AvoidanceSampling& sampling = nav::kAvoidanceSampling[static_cast<size_t>(quality)];
        avoid.adaptiveDivs = sampling.divisions;
        avoid.adaptiveRings = sampling.rings;
        avoid.adaptiveDepth = sampling.depth;
        t.crowd->setObstacleAvoidanceParams(quality, &avoid);
    }
    // Filters live inside the crowd, so a grown one needs them written again for the slot numbers
    // agents use to keep their meaning. After DropMeshes the count is zero and there is nothing to
    // restore.
    for (int i = 0; i < t.filterCount; ++i)
        *t.crowd->getEditableFilter(i) = nav::MakeFilter(t.filterMasks[static_cast<size_t>(i)]);
}

// Detour crowds have a fixed size, so growing means making one twice as large and moving the
// agents over. The old crowd is kept until the end, as positions, parameters and velocities are
// read from it.
void NavMesh::Impl::GrowCrowd(nav::TypeState& t) {
    nav::CrowdPtr old = std::move(t.crowd);
    const std::vector<NavMeshAgent*> oldMembers = t.members;
    MakeCrowd(t, t.capacity * 2);
    if (!t.crowd) return;
    // Same order as before, so the crowd steps its agents as it did.
    for (size_t i = 0; i < oldMembers.size(); ++i) {
        NavMeshAgent* member = oldMembers[i];
        if (member == nullptr) continue;
        const dtCrowdAgent* was = old->getAgent(static_cast<int>(i));
        const int idx = t.crowd->addAgent(was->npos, &was->params);
        if (idx < 0) {
            member->Detach();
            continue;
        }
        // addAgent starts an agent at rest; copying the velocity keeps it from halting for a
        // moment when the crowd grows.
        dtCrowdAgent* now = t.crowd->getEditableAgent(idx);
        dtVcopy(now->vel, was->vel);
        member->crowdIndex_ = idx;
        t.members[static_cast<size_t>(idx)] = member;
    }
    // Move targets are not carried over by addAgent, so each member asks for its own again, now
    // under its new index.
    for (NavMeshAgent* member : t.members)
        if (member != nullptr) member->RequestMove();
}

// The caller must enter the agent in members under the returned index; this only takes the slot in
// the crowd.
int NavMesh::Impl::AddToCrowd(nav::TypeState& t, const float* pos, const dtCrowdAgentParams& params) {
    if (!t.crowd) return -1;
    int idx = t.crowd->addAgent(pos, &params);
    if (idx < 0) {
        GrowCrowd(t);
        if (!t.crowd) return -1;
        idx = t.crowd->addAgent(pos, &params);
    }
    // Detour accepts an agent that has no polygon near it but marks it invalid. Its slot is given
    // back and the join counts as failed.
    if (idx >= 0 && t.crowd->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
        t.crowd->removeAgent(idx);
        return -1;
    }
    return idx;
}

// Agents with the same mask share a slot. Slots are handed out in order and not freed one by one;
// DropMeshes clears them all. Once the table is full, a new mask gets slot 0, the first mask
// registered, with a warning.
int NavMesh::Impl::FilterSlot(nav::TypeState& t, int areaMask) {
    for (int i = 0; i < t.filterCount; ++i)
        if (t.filterMasks[static_cast<size_t>(i)] == areaMask) return i;
    if (t.filterCount == static_cast<int>(t.filterMasks.size())) {
        Debug::LogWarning("NavMesh: too many different area masks for agent type " + t.settings.name);
        return 0;
    }
    const int slot = t.filterCount++;
    t.filterMasks[static_cast<size_t>(slot)] = areaMask;
    if (t.crowd) *t.crowd->getEditableFilter(slot) = nav::MakeFilter(areaMask);
    return slot;
}

// Rebuilds all types from the sources as they are now. A type whose build fails is left without
// mesh, query or crowd, and the others go on.
void NavMesh::Impl::BuildNow() {
    const auto start = std::chrono::steady_clock::now();
    DropMeshes();
    auto geometry = std::make_shared<nav::BuildGeometry>();
    GatherGeometry(*geometry);
    // Raised before the hash is taken, so that the hash, both caches and the build work from the
    // same geometry.
    if (!geometry->empty()) geometry->bmax[1] += 1.0f;
    const uint64_t hash = geometry->empty() ? 0 : nav::HashGeometry(*geometry);
    nav::BuildCache& cache = nav::BuildCache::Shared();
    lastBuild = NavMeshBuildReport{};
    for (auto& t : types) {
        if (geometry->empty()) continue;
        std::shared_ptr<const nav::MeshBlueprint> blueprint = cache.Find(*geometry, hash, t->settings);
        if (blueprint != nullptr) {
            ++lastBuild.typesReused;
        } else {
            blueprint = LoadOrBuild(*geometry, hash, t->settings);
            if (blueprint == nullptr) continue;
            ++lastBuild.typesBuilt;
            // loadedLast_ tells about the latest LoadOrBuild call, so it is read right after it. A
            // loaded type counts as built too: typesLoaded is a part of typesBuilt.
            if (loadedLast_) ++lastBuild.typesLoaded;
            // The entries of all types share one geometry object, which must not change from here
            // on.
            cache.Store(geometry, hash, t->settings, blueprint);
        }
        t->mesh = nav::MakeMesh(*blueprint, t->settings.name);
        if (!t->mesh) continue;
        t->query.reset(dtAllocNavMeshQuery());
        // Query and mesh are given up together, since QueryType takes a query as the sign that a
        // mesh exists.
        if (!t->query || dtStatusFailed(t->query->init(t->mesh.get(), kQueryNodes))) {
            t->query.reset();
            t->mesh.reset();
            continue;
        }
        MakeCrowd(*t, std::max(kFirstCrowdCapacity, t->capacity));
    }
    everBuilt = true;
    sourceChanges = 0;
    // Taken before the agents join, so the time covers the build alone.
    lastBuild.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A copy, so that a change to the list while agents join cannot upset the loop.
    const std::vector<NavMeshAgent*> joining = agents;
    for (NavMeshAgent* a : joining) a->TryJoin();
}

// A missing file passes silently, while a damaged or differently versioned one is logged; all
// three lead to a Recast build. Failing to save costs only a warning, as the built blueprint is
// still returned.
std::shared_ptr<const nav::MeshBlueprint> NavMesh::Impl::LoadOrBuild(const nav::BuildGeometry& geometry, uint64_t hash,
                                                                     const NavMeshAgentType& type) {
    const nav::DiskCache& disk = nav::DiskCache::Shared();
    loadedLast_ = false;
    const nav::DiskCache::LoadResult kept = disk.Load(geometry, hash, type);
    if (kept.status == nav::DiskCache::LoadStatus::Loaded) {
        loadedLast_ = true;
        return kept.blueprint;
    }
    if (kept.status == nav::DiskCache::LoadStatus::Unusable)
        Debug::LogWarning("NavMesh: the cached mesh " + disk.PathFor(hash, type).string() +
                          " is damaged; building it again");
    else if (kept.status == nav::DiskCache::LoadStatus::OtherVersion)
        Debug::Log("NavMesh: the cached mesh " + disk.PathFor(hash, type).string() +
                   " is from another version; building it again");
    auto built = nav::BuildBlueprint(geometry, type);
    if (built != nullptr && !disk.folder().empty() && !disk.Save(geometry, hash, type, *built))
        Debug::LogWarning("NavMesh: could not keep the built mesh in " + disk.folder().string());
    return built;
}

// Without the test for source changes, the first frame of an empty world would count as its build,
// and sources added by hand afterwards would wait for an explicit Build().
void NavMesh::Impl::EnsureBuilt() {
    // A world set up by hand, without a scene load, builds on first use.
    if (!everBuilt && sourceChanges > 0) BuildNow();
}

void NavMesh::Impl::Register(NavMeshAgent& agent) {
    if (std::find(agents.begin(), agents.end(), &agent) == agents.end()) agents.push_back(&agent);
}

// Takes the agent off the list only; it must have left its crowd before, as OnDisable does.
void NavMesh::Impl::Unregister(NavMeshAgent& agent) {
    std::erase(agents, &agent);
}

// ------------------------------------------------------------------ NavMesh

void NavMesh::Impl::AddType(const NavMeshAgentType& type) {
    // Replaced in place because agents point to this state. The mesh keeps its old shape until the
    // next build, but a joined agent without a mask of its own reads the new default mask at once.
    if (nav::TypeState* existing = FindType(type.name)) {
        existing->settings = type;
        return;
    }
    // Each state has its own allocation, so pointers held by agents survive the growth of the
    // list.
    auto state = std::make_unique<nav::TypeState>();
    state->settings = type;
    types.push_back(std::move(state));
}

// ------------------------------------------------------------------ NavMesh

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {
    // The values are name, radius, height, climb, slope, default area mask, cell size and cell
    // height.
    impl_->AddType({"Car", 1.2f, 1.5f, 0.3f, 30.0f, AreaMask(NavArea::Road), 0.4f, 0.1f});
    impl_->AddType(
        {"Humanoid", 0.4f, 2.0f, 0.45f, 45.0f, AreaMask(NavArea::Sidewalk) | AreaMask(NavArea::Ground), 0.4f, 0.1f});
}

// Agents may outlive the server; with system_ cleared, their later OnDisable does not reach back
// into it.
NavMesh::~NavMesh() {
    for (NavMeshAgent* a : impl_->agents) {
        a->Detach();
        a->system_ = nullptr;
    }
}

NavMesh& NavMesh::Instance() {
    return World::Get().System<NavMesh>();
}

void NavMesh::Build() {
    Instance().impl().BuildNow();
}

// The voxel sizes keep their defaults of 0.3 and 0.1. Replacing "Car" this way therefore changes
// its cell size from 0.4 to 0.3; pass a NavMeshAgentType to choose them.
void NavMesh::AddAgentType(const std::string& name, float radius, float height, float maxClimb, float maxSlope,
                           int defaultAreaMask) {
    NavMeshAgentType type;
    type.name = name;
    type.radius = radius;
    type.height = height;
    type.maxClimb = maxClimb;
    type.maxSlope = maxSlope;
    type.defaultAreaMask = defaultAreaMask;
    AddAgentType(type);
}

void NavMesh::AddAgentType(const NavMeshAgentType& type) {
    Instance().impl().AddType(type);
}

const NavMeshAgentType* NavMesh::FindAgentType(std::string_view name) {
    const nav::TypeState* t = Instance().impl().FindType(name);
    return t != nullptr ? &t->settings : nullptr;
}

namespace {

// The type's query once a mesh exists, building first if the world never did.
nav::TypeState* QueryType(std::string_view agentType) {
    NavMesh::Impl& impl = NavMesh::Instance().impl();
    impl.EnsureBuilt();
    nav::TypeState* t = impl.FindType(agentType);
    // Null covers both an unknown type and one without a mesh. Callers may use mesh as well as
    // query on the result, as the two are set and dropped together.
    return t != nullptr && t->query ? t : nullptr;
}

// One bit for the polygon's area id, so id 3 gives 8; 0 for a reference the mesh does not know.
int PolyAreaMask(const dtNavMesh& mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return 1 << poly->getArea();
}

}  // namespace

bool NavMesh::SamplePosition(Vector3 pos, NavMeshHit& hit, float maxDistance, int areaMask,
                             std::string_view agentType) {
    hit = NavMeshHit{};
    nav::TypeState* t = QueryType(agentType);
    // Written this way round, the test also turns away a NaN distance.
    if (t == nullptr || !(maxDistance > 0.0f)) return false;
    const dtQueryFilter filter = nav::MakeFilter(areaMask);
    float p[3], ext[3] = {maxDistance, maxDistance, maxDistance}, nearest[3];
    nav::ToFloats(pos, p);
    dtPolyRef ref = 0;
    if (dtStatusFailed(t->query->findNearestPoly(p, ext, &filter, &ref, nearest)) || ref == 0) return false;
    const Vector3 found = nav::ToVector(nearest);
    const float distance = Vector3::Distance(pos, found);
    // The search covers a box, whose corners lie farther off than maxDistance. With a limit of 1,
    // a point 0.9 away in both x and z is found at 1.27 and refused here.
    if (distance > maxDistance) return false;
    hit.position = found;
    // Straight up even on a slope; the polygon's own tilt is not worked out.
    hit.normal = Vector3::up();
    hit.distance = distance;
    hit.mask = PolyAreaMask(*t->mesh, ref);
    hit.hit = true;
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a string
// through it to get the corners. It also returns true for a partial path, so callers who need to
// arrive must check path.status.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path, std::string_view agentType) {
    path.ClearCorners();
    nav::TypeState* t = QueryType(agentType);
    if (t == nullptr) return false;
    const dtQueryFilter filter = nav::MakeFilter(areaMask);
    float ext[3], a[3], b[3], startPos[3], endPos[3];
    SnapExtents(t->settings, ext);
    nav::ToFloats(from, a);
    nav::ToFloats(to, b);
    dtPolyRef startRef = 0, endRef = 0;
    t->query->findNearestPoly(a, ext, &filter, &startRef, startPos);
    t->query->findNearestPoly(b, ext, &filter, &endRef, endPos);
    if (startRef == 0 || endRef == 0) return false;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    const dtStatus status =
        t->query->findPath(startRef, endRef, startPos, endPos, &filter, polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    float goal[3];
    dtVcopy(goal, endPos);
    // When the goal cannot be reached, Detour ends the chain at the polygon nearest to it. The
    // path then aims for the point of that polygon closest to the goal, since the goal itself lies
    // outside the chain.
    const bool partial = polys[static_cast<size_t>(polyCount - 1)] != endRef;
    if (partial) t->query->closestPointOnPoly(polys[static_cast<size_t>(polyCount - 1)], endPos, goal, nullptr);
    std::vector<float> corners(kMaxPathPolys * 3);
    int cornerCount = 0;
    t->query->findStraightPath(startPos, goal, polys.data(), polyCount, corners.data(), nullptr, nullptr, &cornerCount,
                               kMaxPathPolys);
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(nav::ToVector(&corners[static_cast<size_t>(i) * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// The ray starts from the point on the mesh nearest to `from`, and the distance is measured from
// there. The hit is filled in when nothing blocks too, with the far end and the last polygon
// crossed.
bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask, std::string_view agentType) {
    hit = NavMeshHit{};
    nav::TypeState* t = QueryType(agentType);
    if (t == nullptr) return false;
    const dtQueryFilter filter = nav::MakeFilter(areaMask);
    float ext[3], a[3], b[3], startPos[3];
    SnapExtents(t->settings, ext);
    nav::ToFloats(from, a);
    nav::ToFloats(to, b);
    dtPolyRef startRef = 0;
    t->query->findNearestPoly(a, ext, &filter, &startRef, startPos);
    if (startRef == 0) {
        // Off the mesh the ray is stopped where it starts.
        hit.position = from;
        hit.distance = 0.0f;
        hit.hit = true;
        return true;
    }
    float along = 0.0f, normal[3] = {0, 0, 0};
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    t->query->raycast(startRef, startPos, b, &filter, &along, normal, polys.data(), &polyCount, kMaxPathPolys);
    const Vector3 start = nav::ToVector(startPos);
    // Detour gives the share of the way covered, or a huge number when the end is reached. From x
    // = 0 to x = 10, a share of 0.4 stops the ray at x = 4.
    const bool blocked = along <= 1.0f;
    Vector3 end = blocked ? start + (to - start) * along : to;
    if (polyCount > 0) {
        // The ray is walked in the horizontal plane, so the height so far is merely that of the
        // straight line. The last polygon supplies the surface height; if it cannot, the line's
        // height stays.
        float h = end.y;
        const dtPolyRef last = polys[static_cast<size_t>(polyCount - 1)];
        if (dtStatusSucceed(t->query->getPolyHeight(last, &end.x, &h))) end.y = h;
        hit.mask = PolyAreaMask(*t->mesh, last);
    }
    hit.position = end;
    hit.normal = nav::ToVector(normal);
    hit.distance = Vector3::Distance(start, end);
    hit.hit = blocked;
    return blocked;
}

// Like the other queries, this may set off the first build of a world.
int NavMesh::PolygonCount(std::string_view agentType) {
    nav::TypeState* t = QueryType(agentType);
    if (t == nullptr) return 0;
    const dtNavMesh& mesh = *t->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // The mesh has a fixed table of tile slots, and an unused one has no header.
        if (tile != nullptr && tile->header != nullptr) count += tile->header->polyCount;
    }
    return count;
}

double NavMesh::lastBuildSeconds() {
    return Instance().impl().lastBuild.seconds;
}

// The reference stays with this world's server, and the next build overwrites what it shows.
const NavMeshBuildReport& NavMesh::lastBuild() {
    return Instance().impl().lastBuild;
}

// Leaves files on disk alone, so the next build may still load from there instead of running
// Recast.
void NavMesh::ClearBuildCache() {
    nav::BuildCache::Shared().Clear();
}

void NavMesh::SetDiskCacheFolder(std::filesystem::path folder) {
    nav::DiskCache::Shared().SetFolder(std::move(folder));
}

std::filesystem::path NavMesh::diskCacheFolder() {
    return nav::DiskCache::Shared().folder();
}

// Only counts: once a world has been built, changed sources wait for the next scene load or
// Build().
void NavMesh::SourcesChanged() {
    ++impl_->sourceChanges;
}

// PreStep must come first, as it passes on moves by code, new targets and speed limits for the
// crowd to use; PostStep then writes the results to the transforms. At a dt of zero the crowds
// stand still, but both passes run, so changes made by code are still taken up.
void NavMesh::AfterUpdate(float dt) {
    impl_->EnsureBuilt();
    const std::vector<NavMeshAgent*>& agents = impl_->agents;
    for (NavMeshAgent* a : agents) a->PreStep();
    if (dt > 0.0f)
        for (auto& t : impl_->types)
            if (t->crowd) t->crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents) a->PostStep(dt);
}

void NavMesh::AfterSceneLoad() {
    impl_->BuildNow();
}

// Agent types, registered agents and everBuilt stay, so no first-use build happens between this
// and the next scene load.
void NavMesh::BeforeSceneUnload() {
    impl_->DropMeshes();
}

}  // namespace fc
