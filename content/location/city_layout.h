#pragma once
// The location generator's plan of a city, as plain data: a grid of streets
// with two lanes and sidewalks, blocks of buildings, fire sites on building
// fronts, car spawn points linked along the lanes, pedestrian points, traffic
// lights at crossings, water pickups, explosive barrels and a lake. The same seed and settings
// always give the same plan; the scene builder turns it into objects.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace firecity::content {

struct LocationSettings {
    std::string name;
    uint32_t seed = 1;
    int blocksX = 5;
    int blocksZ = 5;
    float blockSize = 60.0f;  // building block edge, metres
    float laneWidth = 4.0f;
    float sidewalkWidth = 3.0f;
    int fireSites = 14;  // at least as many as the highest mission played
    bool lake = true;    // a water hazard beyond the last street
    fc::Color skyTop{0.35f, 0.55f, 0.85f, 1};
    fc::Color skyHorizon{0.85f, 0.9f, 0.95f, 1};
    fc::Color ground{0.32f, 0.45f, 0.27f, 1};
    // The light: the sun's colour, strength and rotation (elevation, heading), the ambient light and the fog.
    fc::Color sunColor{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 1.0f;
    fc::Vector3 sunEuler{50, -30, 0};
    fc::Color ambient{0.212f, 0.227f, 0.259f, 1};
    float fogStart = 140.0f;
    float fogEnd = 520.0f;
    // The look of the blocks: building heights, how often a block is a park,
    // and the facade colours (empty: the town's own mix).
    float minHeight = 8.0f;
    float maxHeight = 36.0f;
    int parkOneIn = 9;
    std::vector<fc::Color> buildingColors;
    int levelsMax = 9;  // levels of this location on the main menu's level page
};

// Pedestrian spawn points lie about this far apart round each block.
inline constexpr float kManPointSpacing = 8.0f;

struct Box {
    fc::Vector3 center;
    fc::Vector3 size;
    fc::Color color;
};

struct FireSite {
    fc::Vector3 position;  // at the foot of the burning facade
    fc::Vector3 facing;    // out of the building, toward the street
    float height = 10.0f;  // of the building, from the pavement to the roof
    float width = 8.0f;    // of the facade
};

struct CarPoint {
    fc::Vector3 position;
    fc::Vector3 heading;    // lane direction
    std::vector<int> next;  // indices of points a car may drive to next
};

// A traffic light at a crossing, for the lanes along one axis.
struct LightPlan {
    fc::Vector3 position;  // foot of its post
    int axis = 0;          // 0: lanes along z, 1: lanes along x (runs opposite to 0)
};

// A node of the sidewalk waypoint graph. Nodes are turned so that their own
// rays find their neighbours: forward the next node round the block, and at a
// corner also the corners across both streets.
struct NodePlan {
    fc::Vector3 position;
    float yaw = 0;  // degrees
    float searchRange = 10;
    bool action = false;  // walkers pause here
    int light = -1;       // a corner at a crossing copies this light
};

struct ParkedPlan {
    fc::Vector3 position;
    float yaw = 0;
    int model = 1;
};

struct WalkerPlan {
    int node = 0;  // starts on this node
    int model = 1;
};

struct CityLayout {
    LocationSettings settings;
    float roadWidth = 0;         // both lanes
    float pitch = 0;             // street to street
    fc::Vector3 min, max;        // extent of the streets
    std::vector<Box> roads;      // carriageway strips (walkable for cars)
    std::vector<Box> sidewalks;  // raised kerbs around each block
    std::vector<Box> buildings;
    std::vector<Box> laneMarks;
    std::vector<fc::Vector3> crossings;  // street intersections (traffic lights)
    std::vector<FireSite> fireSites;
    std::vector<CarPoint> carPoints;
    std::vector<fc::Vector3> manPoints;       // pedestrian points at the sidewalks' corners, on their surface
    std::vector<fc::Vector3> manSpawnPoints;  // the pedestrians' spawn points all round the sidewalks
    std::vector<fc::Vector3> waterPickups;
    std::vector<fc::Vector3> barrels;  // explosive barrels on the sidewalks, two by the start
    std::vector<Box> edgeWalls;        // around the ground, so nothing drives off the world
    Box lake{};
    bool hasLake = false;
    Box ground{};  // the land everything stands on, lake included
    fc::Vector3 playerStart;
    fc::Vector3 playerHeading{1, 0, 0};
    // Town life (town_life.h): lights, the stop line of each car point (-1:
    // none), the sidewalk graph, walkers, parked cars and the lake's shore.
    std::vector<LightPlan> lights;
    std::vector<int> stopLights;
    std::vector<NodePlan> nodes;
    std::vector<WalkerPlan> walkers;
    std::vector<ParkedPlan> parked;
    Box shore{};

    // The street centre-line coordinate of street i along x (or z).
    float StreetX(int i) const { return min.x + static_cast<float>(i) * pitch; }
    float StreetZ(int j) const { return min.z + static_cast<float>(j) * pitch; }
};

// Plans a city. Uses its own random sequence from the seed, so the game's
// shared generator is untouched.
CityLayout GenerateCity(const LocationSettings& settings);

// The game's locations, in the order of the main menu's location buttons.
std::vector<LocationSettings> Locations();

}  // namespace firecity::content
