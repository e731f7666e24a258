#include "content/location/city_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "content/location/town_life.h"

namespace firecity::content {
namespace {

// The plan's own generator: a seed always gives the same city, whatever the
// game has drawn from its shared generator before.
class PlanRandom {
public:
    explicit PlanRandom(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {
        if (s_ == 0) s_ = 1;
    }
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    int Range(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo)); }
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() & 0xFFFFFF) / 16777215.0f; }
    bool Chance(int oneIn) { return Range(0, oneIn) == 0; }

private:
    uint32_t s_;
};

const fc::Color kBuildingColors[] = {
    {0.76f, 0.70f, 0.62f, 1}, {0.62f, 0.38f, 0.30f, 1}, {0.55f, 0.58f, 0.62f, 1}, {0.83f, 0.80f, 0.72f, 1},
    {0.45f, 0.50f, 0.58f, 1}, {0.70f, 0.55f, 0.40f, 1}, {0.90f, 0.86f, 0.78f, 1}, {0.50f, 0.42f, 0.38f, 1},
};

enum Dir { North = 0, East = 1, South = 2, West = 3 };

fc::Vector3 DirVector(int d) {
    switch (d) {
        case North:
            return {0, 0, 1};
        case East:
            return {1, 0, 0};
        case South:
            return {0, 0, -1};
        default:
            return {-1, 0, 0};
    }
}

struct Lane {
    int startPoint;
    int endPoint;
    int toI, toJ;  // crossing the lane arrives at
    int dir;
};

void PlanStreets(CityLayout& c) {
    const LocationSettings& s = c.settings;
    const float half = c.roadWidth * 0.5f;
    const float lengthX = static_cast<float>(s.blocksX) * c.pitch;
    const float lengthZ = static_cast<float>(s.blocksZ) * c.pitch;
    const fc::Color asphalt{0.22f, 0.22f, 0.24f, 1};
    const fc::Color mark{0.95f, 0.95f, 0.9f, 1};
    for (int i = 0; i <= s.blocksX; ++i)
        c.roads.push_back(
            {{c.StreetX(i), -0.1f, c.min.z + lengthZ * 0.5f}, {c.roadWidth, 0.2f, lengthZ + c.roadWidth}, asphalt});
    for (int j = 0; j <= s.blocksZ; ++j)
        c.roads.push_back(
            {{c.min.x + lengthX * 0.5f, -0.1f, c.StreetZ(j)}, {lengthX + c.roadWidth, 0.2f, c.roadWidth}, asphalt});
    for (int i = 0; i <= s.blocksX; ++i)
        for (int j = 0; j <= s.blocksZ; ++j) c.crossings.push_back({c.StreetX(i), 0, c.StreetZ(j)});
    // Dashed centre lines between crossings.
    for (int i = 0; i <= s.blocksX; ++i)
        for (int j = 0; j < s.blocksZ; ++j)
            for (float z = c.StreetZ(j) + half + 3; z < c.StreetZ(j + 1) - half - 3; z += 8)
                c.laneMarks.push_back({{c.StreetX(i), 0.01f, z + 1.5f}, {0.2f, 0.02f, 3.0f}, mark});
    for (int j = 0; j <= s.blocksZ; ++j)
        for (int i = 0; i < s.blocksX; ++i)
            for (float x = c.StreetX(i) + half + 3; x < c.StreetX(i + 1) - half - 3; x += 8)
                c.laneMarks.push_back({{x + 1.5f, 0.01f, c.StreetZ(j)}, {3.0f, 0.02f, 0.2f}, mark});
}

void PlanLanes(CityLayout& c) {
    const LocationSettings& s = c.settings;
    const float half = c.roadWidth * 0.5f;
    const float laneOffset = s.laneWidth * 0.5f;
    std::vector<Lane> lanes;
    std::map<std::tuple<int, int, int>, int> laneFrom;  // (crossing i, j, dir) -> lane leaving it
    auto addLane = [&](int i, int j, int dir) {
        const int ti = i + (dir == East ? 1 : dir == West ? -1 : 0);
        const int tj = j + (dir == North ? 1 : dir == South ? -1 : 0);
        if (ti < 0 || tj < 0 || ti > s.blocksX || tj > s.blocksZ) return;
        const fc::Vector3 from{c.StreetX(i), 0, c.StreetZ(j)};
        const fc::Vector3 to{c.StreetX(ti), 0, c.StreetZ(tj)};
        const fc::Vector3 d = DirVector(dir);
        // Drive on the right: the lane sits to the right of the centre line.
        const fc::Vector3 right = fc::Vector3::Cross(fc::Vector3::up(), d) * laneOffset;
        const float inset = half + 2.0f;
        CarPoint start{from + d * inset + right, d, {}};
        CarPoint end{to - d * inset + right, d, {}};
        const int a = static_cast<int>(c.carPoints.size());
        c.carPoints.push_back(start);
        c.carPoints.push_back(end);
        c.carPoints[static_cast<size_t>(a)].next.push_back(a + 1);
        laneFrom[{i, j, dir}] = static_cast<int>(lanes.size());
        lanes.push_back({a, a + 1, ti, tj, dir});
    };
    for (int i = 0; i <= s.blocksX; ++i)
        for (int j = 0; j <= s.blocksZ; ++j)
            for (int dir = 0; dir < 4; ++dir) addLane(i, j, dir);
    // At each crossing a car may go straight, left or right; it turns back only at a dead end.
    for (const Lane& lane : lanes) {
        auto& next = c.carPoints[static_cast<size_t>(lane.endPoint)].next;
        for (int turn : {0, 1, 3}) {
            auto it = laneFrom.find({lane.toI, lane.toJ, (lane.dir + turn) % 4});
            if (it != laneFrom.end()) next.push_back(lanes[static_cast<size_t>(it->second)].startPoint);
        }
        if (next.empty()) {
            auto it = laneFrom.find({lane.toI, lane.toJ, (lane.dir + 2) % 4});
            if (it != laneFrom.end()) next.push_back(lanes[static_cast<size_t>(it->second)].startPoint);
        }
    }
}

void PlanBlocks(CityLayout& c, PlanRandom& rnd, std::vector<FireSite>& candidates) {
    const LocationSettings& s = c.settings;
    const float half = c.roadWidth * 0.5f;
    const fc::Color pavement{0.62f, 0.62f, 0.6f, 1};
    for (int i = 0; i < s.blocksX; ++i) {
        for (int j = 0; j < s.blocksZ; ++j) {
            const float x0 = c.StreetX(i) + half, x1 = c.StreetX(i + 1) - half;
            const float z0 = c.StreetZ(j) + half, z1 = c.StreetZ(j + 1) - half;
            c.sidewalks.push_back({{(x0 + x1) * 0.5f, 0.075f, (z0 + z1) * 0.5f}, {x1 - x0, 0.15f, z1 - z0}, pavement});
            const float in = s.sidewalkWidth;
            c.manPoints.push_back({x0 + in * 0.5f, 0.15f, z0 + in * 0.5f});
            c.manPoints.push_back({x1 - in * 0.5f, 0.15f, z0 + in * 0.5f});
            c.manPoints.push_back({x1 - in * 0.5f, 0.15f, z1 - in * 0.5f});
            c.manPoints.push_back({x0 + in * 0.5f, 0.15f, z1 - in * 0.5f});
            // Pedestrian spawn points down the middle of the sidewalk round the block, one every
            // kManPointSpacing or so, corners included: enough that a spawner riding with the
            // player finds points wherever it goes.
            const float ax = x0 + in * 0.5f, bx = x1 - in * 0.5f, az = z0 + in * 0.5f, bz = z1 - in * 0.5f;
            const int along = std::max(1, static_cast<int>(std::round((bx - ax) / kManPointSpacing)));
            const int across = std::max(1, static_cast<int>(std::round((bz - az) / kManPointSpacing)));
            for (int k = 0; k < along; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(along);
                c.manSpawnPoints.push_back({ax + (bx - ax) * t, 0.15f, az});
                c.manSpawnPoints.push_back({bx - (bx - ax) * t, 0.15f, bz});
            }
            for (int k = 0; k < across; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(across);
                c.manSpawnPoints.push_back({bx, 0.15f, az + (bz - az) * t});
                c.manSpawnPoints.push_back({ax, 0.15f, bz - (bz - az) * t});
            }
            if (rnd.Chance(std::max(1, s.parkOneIn))) continue;  // a park: open ground, no buildings
            // Two rows of lots, each lot one building facing its street.
            const int lots = rnd.Range(2, 4);
            const float innerX0 = x0 + in, innerX1 = x1 - in, innerZ0 = z0 + in, innerZ1 = z1 - in;
            const float lotW = (innerX1 - innerX0) / static_cast<float>(lots);
            const float depth = (innerZ1 - innerZ0) * 0.5f;
            for (int row = 0; row < 2; ++row) {
                for (int k = 0; k < lots; ++k) {
                    const float gap = 1.5f;
                    const float bx0 = innerX0 + static_cast<float>(k) * lotW + gap * 0.5f;
                    const float bx1 = bx0 + lotW - gap;
                    const float bz0 = row == 0 ? innerZ0 : innerZ0 + depth + gap * 0.5f;
                    const float bz1 = row == 0 ? innerZ0 + depth - gap * 0.5f : innerZ1;
                    const float height = rnd.Range(s.minHeight, std::max(s.minHeight, s.maxHeight));
                    const fc::Color color = s.buildingColors.empty()
                                                ? kBuildingColors[rnd.Range(0, 8)]
                                                : s.buildingColors[static_cast<size_t>(
                                                      rnd.Range(0, static_cast<int>(s.buildingColors.size())))];
                    c.buildings.push_back({{(bx0 + bx1) * 0.5f, 0.15f + height * 0.5f, (bz0 + bz1) * 0.5f},
                                           {bx1 - bx0, height, bz1 - bz0},
                                           color});
                    // The facade toward the street this row faces.
                    const float fz = row == 0 ? bz0 - 1.0f : bz1 + 1.0f;
                    candidates.push_back(
                        {{(bx0 + bx1) * 0.5f, 0.15f, fz}, {0, 0, row == 0 ? -1.0f : 1.0f}, height, bx1 - bx0});
                }
            }
        }
    }
}

// Barrels stand at the building side of the sidewalk, mid-block on every other
// block (clear of the crossings the walkers and the engine turn at), beside
// each fire site, and two by the start, where a player stepping out sees them. Placed without drawing
// from the plan's random sequence, so the rest of the town stays as it was.
void PlanBarrels(CityLayout& c) {
    const LocationSettings& s = c.settings;
    const float half = c.roadWidth * 0.5f;
    const float kerbTop = 0.15f;
    const float inset = s.sidewalkWidth * 0.8f;  // from the kerb edge, near the buildings
    for (int i = 0; i < s.blocksX; ++i) {
        for (int j = 0; j < s.blocksZ; ++j) {
            if ((i + j) % 2 != 0) continue;
            const float x0 = c.StreetX(i) + half, x1 = c.StreetX(i + 1) - half;
            const float z0 = c.StreetZ(j) + half;
            c.barrels.push_back({(x0 + x1) * 0.5f + 5.0f, kerbTop, z0 + inset});
        }
    }
    // One beside each fire site, against the same facade: a fire engine parked to fight the
    // fire has one in sight.
    for (const FireSite& site : c.fireSites) {
        const fc::Vector3 along = fc::Vector3::Cross(fc::Vector3::up(), site.facing);
        const fc::Vector3 p = site.position - site.facing * 0.5f + along * 6.0f;
        c.barrels.push_back({p.x, kerbTop, p.z});
    }
    // Two ahead of the start, on the kerbs either side of its street.
    const fc::Vector3 side = fc::Vector3::Cross(fc::Vector3::up(), c.playerHeading);  // to the right
    const fc::Vector3 ahead = c.playerStart + c.playerHeading * 12.0f - side * (s.laneWidth * 0.5f);
    const fc::Vector3 left = ahead - side * (half + inset);
    const fc::Vector3 right = ahead + side * (half + inset) + c.playerHeading * 4.0f;
    c.barrels.push_back({right.x, kerbTop, right.z});
    c.barrels.push_back({left.x, kerbTop, left.z});
}

// The ground reaches past the outer streets and the lake, and a wall runs round its edge: a
// vehicle that leaves the streets meets the wall or the water, never the end of the world.
void PlanGround(CityLayout& c) {
    constexpr float kMargin = 60.0f;     // grass beyond the outer streets
    constexpr float kWallHeight = 3.0f;  // higher than a fire engine's bumper, lower than its cab
    constexpr float kWallThickness = 1.5f;
    const fc::Color wall{0.58f, 0.56f, 0.52f, 1};
    float x0 = c.min.x - kMargin, x1 = c.max.x + kMargin;
    float z0 = c.min.z - kMargin, z1 = c.max.z + kMargin;
    if (c.hasLake) {
        x1 = std::max(x1, c.lake.center.x + c.lake.size.x * 0.5f + 10.0f);
        z0 = std::min(z0, c.lake.center.z - c.lake.size.z * 0.5f - 10.0f);
        z1 = std::max(z1, c.lake.center.z + c.lake.size.z * 0.5f + 10.0f);
    }
    c.ground = {{(x0 + x1) * 0.5f, -0.25f, (z0 + z1) * 0.5f}, {x1 - x0, 0.3f, z1 - z0}, c.settings.ground};
    const float y = kWallHeight * 0.5f - 0.1f;
    const float w = x1 - x0 + kWallThickness, d = z1 - z0 + kWallThickness;
    c.edgeWalls.push_back({{(x0 + x1) * 0.5f, y, z0}, {w, kWallHeight, kWallThickness}, wall});
    c.edgeWalls.push_back({{(x0 + x1) * 0.5f, y, z1}, {w, kWallHeight, kWallThickness}, wall});
    c.edgeWalls.push_back({{x0, y, (z0 + z1) * 0.5f}, {kWallThickness, kWallHeight, d}, wall});
    c.edgeWalls.push_back({{x1, y, (z0 + z1) * 0.5f}, {kWallThickness, kWallHeight, d}, wall});
}

}  // namespace

CityLayout GenerateCity(const LocationSettings& settings) {
    CityLayout c;
    c.settings = settings;
    c.settings.blocksX = std::max(1, settings.blocksX);
    c.settings.blocksZ = std::max(1, settings.blocksZ);
    c.roadWidth = settings.laneWidth * 2.0f;
    c.pitch = settings.blockSize + c.roadWidth;
    c.min = {0, 0, 0};
    c.max = {static_cast<float>(c.settings.blocksX) * c.pitch, 0, static_cast<float>(c.settings.blocksZ) * c.pitch};
    PlanRandom rnd(settings.seed);

    PlanStreets(c);
    PlanLanes(c);
    std::vector<FireSite> candidates;
    PlanBlocks(c, rnd, candidates);
    // Pick distinct facades for the fire sites.
    for (int n = 0; n < settings.fireSites && !candidates.empty(); ++n) {
        const int k = rnd.Range(0, static_cast<int>(candidates.size()));
        c.fireSites.push_back(candidates[static_cast<size_t>(k)]);
        candidates.erase(candidates.begin() + k);
    }
    // A few water pickups at the kerb of random lanes.
    for (int n = 0; n < 4 && !c.carPoints.empty(); ++n) {
        const CarPoint& p = c.carPoints[static_cast<size_t>(rnd.Range(0, static_cast<int>(c.carPoints.size())))];
        c.waterPickups.push_back(p.position + p.heading * 6.0f + fc::Vector3(0, 1.0f, 0));
    }
    if (settings.lake) {
        const float width = 50.0f;
        const float x0 = c.max.x + c.roadWidth * 0.5f + 12.0f;
        c.lake = {{x0 + width * 0.5f, -0.6f, (c.min.z + c.max.z) * 0.5f},
                  {width, 1.0f, c.max.z - c.min.z + 40.0f},
                  {0.15f, 0.35f, 0.6f, 1}};
        c.hasLake = true;
    }
    // Start on the town's south street, along x, heading east in its right-hand lane just past the
    // middle crossing: the first press of the throttle moves the engine along x, and the town (and
    // the smoke of its fires) lies ahead and to the left.
    const int midX = c.settings.blocksX / 2;
    c.playerStart = {c.StreetX(midX) + c.roadWidth + 6.0f, 0.6f, c.StreetZ(0) - settings.laneWidth * 0.5f};
    c.playerHeading = {1, 0, 0};
    PlanBarrels(c);
    PlanGround(c);
    PlanTownLife(c);
    return c;
}

std::vector<LocationSettings> Locations() {
    // Three towns that look and drive differently: a tall grid of glass and
    // concrete under a clear sky, a wide brick quarter by the water at sunset,
    // and low painted houses with parks and no lake. The smaller the town, the
    // fewer its levels: its fires lie closer together.
    LocationSettings downtown;
    downtown.name = "Downtown";
    downtown.seed = 11;
    downtown.blocksX = 5;
    downtown.blocksZ = 5;
    downtown.blockSize = 60;
    downtown.minHeight = 14;
    downtown.maxHeight = 48;
    downtown.buildingColors = {{0.55f, 0.58f, 0.62f, 1},
                               {0.45f, 0.50f, 0.58f, 1},
                               {0.70f, 0.74f, 0.78f, 1},
                               {0.35f, 0.42f, 0.52f, 1},
                               {0.83f, 0.80f, 0.72f, 1}};
    downtown.levelsMax = 9;

    LocationSettings riverside;
    riverside.name = "Riverside";
    riverside.seed = 23;
    riverside.blocksX = 6;
    riverside.blocksZ = 4;
    riverside.blockSize = 55;
    // An evening by the river: a low orange sun, long shadows, lit windows.
    riverside.skyTop = {0.22f, 0.24f, 0.5f, 1};
    riverside.skyHorizon = {0.98f, 0.62f, 0.4f, 1};
    riverside.sunColor = {1.0f, 0.62f, 0.35f, 1};
    riverside.sunIntensity = 0.85f;
    riverside.sunEuler = {14, 60, 0};
    riverside.ambient = {0.2f, 0.18f, 0.24f, 1};
    riverside.fogStart = 110.0f;
    riverside.fogEnd = 450.0f;
    riverside.ground = {0.36f, 0.40f, 0.26f, 1};
    riverside.minHeight = 8;
    riverside.maxHeight = 24;
    riverside.buildingColors = {
        {0.62f, 0.38f, 0.30f, 1}, {0.70f, 0.55f, 0.40f, 1}, {0.50f, 0.42f, 0.38f, 1}, {0.76f, 0.62f, 0.50f, 1}};
    riverside.levelsMax = 7;

    LocationSettings suburbs;
    suburbs.name = "Suburbs";
    suburbs.seed = 37;
    suburbs.blocksX = 4;
    suburbs.blocksZ = 4;
    suburbs.blockSize = 70;
    suburbs.lake = false;
    suburbs.skyTop = {0.55f, 0.70f, 0.90f, 1};
    suburbs.skyHorizon = {0.92f, 0.94f, 0.96f, 1};
    suburbs.ground = {0.38f, 0.52f, 0.30f, 1};
    suburbs.minHeight = 5;
    suburbs.maxHeight = 11;
    suburbs.parkOneIn = 4;
    suburbs.buildingColors = {{0.90f, 0.86f, 0.78f, 1},
                              {0.85f, 0.72f, 0.62f, 1},
                              {0.72f, 0.80f, 0.86f, 1},
                              {0.92f, 0.88f, 0.60f, 1},
                              {0.80f, 0.62f, 0.62f, 1}};
    suburbs.levelsMax = 5;
    return {downtown, riverside, suburbs};
}

}  // namespace firecity::content
