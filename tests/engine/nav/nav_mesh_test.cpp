// Building the mesh from sources and querying it.
#include <gtest/gtest.h>

#include "tests/engine/nav/nav_test_scene.h"

namespace fc::test {
namespace {

// Lays out small scenes of box and triangle sources, bakes them into a walkable mesh and checks
// what point, path and ray queries report about it. Sources have to be in place before the bake,
// because a query reads the baked mesh and not the live boxes. Most tests call Build themselves;
// one relies on a scene load and one on the first query to do it. Answers come back twice, as a
// return value and in a NavMeshHit or NavMeshPath, and the tests compare both where they can
// disagree.
class NavMeshTest : public NavFixture {};

// One probe and its expected answer. For rows with found false the mask is a filler 0 that is
// never compared.
struct SampleCase {
    const char* name;
    Vector3 point;
    float maxDistance;
    int areaMask;
    bool found;
    int mask;  // area of the polygon found
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestSurfaceOfTheAskedKinds) {
    LRoad();
    NavMesh::Build();
    // The distances are picked so that only one answer fits. At 1.5 m off a road edge at z = 10
    // and 1 m up, the road is about 1.8 m away, beyond the 1.2 limit, while the ground straight
    // below is 1 m away and wins. The road mask row at z = 11 is about 1.1 m from that edge, so a
    // limit of 2 reaches it.
    const SampleCase cases[] = {
        {"above the road", {20, 1.0f, 5}, 2.0f, NavMesh::AllAreas, true, AreaMask(NavArea::Road)},
        {"above open ground", {20, 1.0f, 30}, 2.0f, NavMesh::AllAreas, true, AreaMask(NavArea::Ground)},
        {"open ground just off the road", {20, 1.0f, 11.5f}, 1.2f, NavMesh::AllAreas, true, AreaMask(NavArea::Ground)},
        {"open ground inside the corner", {48.5f, 1.0f, 30}, 1.2f, NavMesh::AllAreas, true, AreaMask(NavArea::Ground)},
        {"ground skipped by a road mask", {20, 1.0f, 30}, 2.0f, AreaMask(NavArea::Road), false, 0},
        {"road reached from the ground nearby",
         {20, 0.5f, 11},
         2.0f,
         AreaMask(NavArea::Road),
         true,
         AreaMask(NavArea::Road)},
        {"too far above", {20, 5.0f, 30}, 2.0f, NavMesh::AllAreas, false, 0},
        {"far outside the lot", {200, 0, 200}, 5.0f, NavMesh::AllAreas, false, 0},
        {"sidewalk mask finds nothing", {20, 0.5f, 5}, 3.0f, AreaMask(NavArea::Sidewalk), false, 0},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, c.areaMask), c.found);
        EXPECT_EQ(hit.hit, c.found);
        // After a miss only the hit flag is defined by this test, so the remaining fields are left
        // unchecked.
        if (!c.found) continue;
        EXPECT_EQ(hit.mask, c.mask);
        EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
        EXPECT_LE(hit.distance, c.maxDistance);
        // The distance is measured in 3D from the probe, height included: a probe 1 m above a flat
        // surface reports about 1, not 0.
        EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.point), 1e-4f);
    }
}

// One probe against the shapes below; height and slack matter only when found is true.
struct ShapeCase {
    const char* name;
    Vector3 point;
    bool found;
    int mask;
    float height;  // of the surface found
    float slack;   // a cell of height; on a slope voxels read up to a cell's rise high
};

TEST_F(NavMeshTest, SourcesFollowTheirTransforms) {
    // A long thin box turned 90 degrees about y lies along z.
    NavMeshSource* turned = Box({0, 0, 0}, {20, 0.2f, 2}, NavArea::Sidewalk);
    // The 20 m length now spans z from -10 to 10 and x only from -1 to 1. A probe at z = 8 lands
    // on it, and one at x = 8 is 7 m from its side, far beyond the 1 m search.
    turned->transform().setEulerAngles({0, 90, 0});
    // Scaled by 4 along x it covers four times its size.
    NavMeshSource* scaled = Box({40, 0, 0}, {5, 0.2f, 5}, NavArea::Road);
    // The width becomes 5 * 4 = 20, so the box covers x from 30 to 50. The probe at 48.5 would
    // miss an unscaled box, which ends at 42.5.
    scaled->transform().setLocalScale({4, 1, 1});
    // Tilted 20 degrees it is a ramp, 60 degrees too steep to walk.
    NavMeshSource* ramp = Box({0, 2, -40}, {6, 0.2f, 12}, NavArea::Ground);
    // A negative angle about x lifts the +z end, which is why the probe near the top sits at z =
    // -35.
    ramp->transform().setEulerAngles({-20, 0, 0});
    NavMeshSource* wall = Box({20, 2, -40}, {6, 0.2f, 12}, NavArea::Ground);
    // At its centre the slab's top is at about 2 + 0.1 / cos 60 = 2.2, only 0.8 below the probe at
    // y = 3. The surface is within reach, so the miss comes from the slope limit and not from
    // distance.
    wall->transform().setEulerAngles({-60, 0, 0});
    // A box on a moved parent.
    GameObject* parent = Make("parent");
    parent->transform().setPosition({0, 0, 80});
    NavMeshSource* child = Box({0, 0, 0}, {8, 0.2f, 8}, NavArea::Ground);
    // With false the local position is kept, so the box moves to z = 80 along with its parent
    // instead of staying at the origin.
    child->transform().SetParent(&parent->transform(), false);
    // A floor wound clockwise seen from below still counts.
    GameObject* floor = Make("floor");
    floor->transform().setPosition({0, 5, 40});
    auto* tri = floor->AddComponent<NavMeshSource>();
    tri->shape = NavMeshSource::Shape::Triangles;
    tri->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Two triangles share the diagonal 0-2 and cover the quad. The cross product of the first
    // one's edges, (10,0,0) and (10,0,10), points down the y axis, so a bake that trusted winding
    // would drop this floor.
    tri->triangles = {0, 1, 2, 0, 2, 3};
    tri->area = NavArea::Ground;
    // A sidewalk laid over the edge of a road, a kerb higher.
    Box({80, -0.05f, 0}, {10, 0.1f, 10}, NavArea::Road);
    // The sidewalk covers z from 3.5 to 6.5 with its top at 0.15, the road ends at z = 5 with its
    // top at 0. The probe at z = 4.2 falls where both overlap and must get the upper one; z = 2 is
    // road alone.
    Box({80, 0.075f, 5}, {10, 0.15f, 3}, NavArea::Sidewalk);
    NavMesh::Build();

    // On the ramp, height grows by tan 20 = 0.364 per metre of z, so 5 m past the centre gives 2.1
    // + 1.82 = 3.92.
    const ShapeCase cases[] = {
        {"along the turned box", {0, 0.5f, 8}, true, AreaMask(NavArea::Sidewalk), 0.1f, 0.1f},
        {"where it lay unturned", {8, 0.5f, 0}, false, 0, 0, 0},
        {"inside the scaled box", {8.5f + 40, 0.5f, 0}, true, AreaMask(NavArea::Road), 0.1f, 0.1f},
        {"halfway up the ramp", {0, 2.6f, -40}, true, AreaMask(NavArea::Ground), 2.1f, 0.3f},
        {"near the top of the ramp", {0, 4.4f, -35}, true, AreaMask(NavArea::Ground), 2.1f + 5.0f * 0.364f, 0.3f},
        {"on the steep slab", {20, 3.0f, -40}, false, 0, 0, 0},
        {"on the child box", {2, 0.5f, 82}, true, AreaMask(NavArea::Ground), 0.1f, 0.1f},
        {"on the triangles", {2, 5.5f, 42}, true, AreaMask(NavArea::Ground), 5.0f, 0.1f},
        {"on the kerb over the road", {80, 0.5f, 4.2f}, true, AreaMask(NavArea::Sidewalk), 0.15f, 0.1f},
        {"on the road by the kerb", {80, 0.5f, 2}, true, AreaMask(NavArea::Road), 0.0f, 0.1f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, 1.0f, NavMesh::AllAreas), c.found);
        if (!c.found) continue;
        // The height ranges of kerb and road overlap once slack is added, so it is the mask that
        // tells the two apart.
        EXPECT_EQ(hit.mask, c.mask);
        EXPECT_NEAR(hit.position.y, c.height, c.slack);
    }
}

TEST_F(NavMeshTest, EachAgentTypeHasItsOwnMeshShrunkByItsRadius) {
    Box({0, 0, 0}, {20, 0.2f, 2}, NavArea::Road);  // too narrow for a car of radius 1.2 after shrinking
    Box({0, 0, 20}, {20, 0.2f, 8}, NavArea::Road);
    NavMesh::Build();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas, "Humanoid"));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas, "Car"));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 20}, hit, 1.0f, NavMesh::AllAreas, "Car"));
    // The car mesh ends about a radius short of the road's edge, the walkers' mesh nearer it.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 23.9f}, hit, 2.0f, NavMesh::AllAreas, "Car"));
    // The box ends at z = 24, so the car mesh should stop near 22.8 and the walkers' near 23.6.
    // The limit of 23.3 lies between them and leaves room for voxel rounding on either side.
    EXPECT_LT(hit.position.z, 23.3f);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 23.9f}, hit, 2.0f, NavMesh::AllAreas, "Humanoid"));
    EXPECT_GT(hit.position.z, 23.3f);
    EXPECT_GT(NavMesh::PolygonCount("Car"), 0);
}

TEST_F(NavMeshTest, DefaultAgentTypesAndTheirAreas) {
    const NavMeshAgentType* car = NavMesh::FindAgentType("Car");
    const NavMeshAgentType* humanoid = NavMesh::FindAgentType("Humanoid");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(humanoid, nullptr);
    EXPECT_FLOAT_EQ(car->radius, 1.2f);
    EXPECT_FLOAT_EQ(car->height, 1.5f);
    EXPECT_EQ(car->defaultAreaMask, AreaMask(NavArea::Road));
    EXPECT_FLOAT_EQ(humanoid->radius, 0.4f);
    EXPECT_FLOAT_EQ(humanoid->height, 2.0f);
    EXPECT_EQ(humanoid->defaultAreaMask, AreaMask(NavArea::Sidewalk) | AreaMask(NavArea::Ground));
    // An unknown name gives null. This also requires that no earlier test in the process has left
    // a Tank type registered.
    EXPECT_EQ(NavMesh::FindAgentType("Tank"), nullptr);

    // No area mask is passed, so the type falls back to all areas. It is added before Build so
    // that the bake makes a mesh for it too.
    NavMesh::AddAgentType("Tank", 2.0f, 3.0f);
    ASSERT_NE(NavMesh::FindAgentType("Tank"), nullptr);
    EXPECT_EQ(NavMesh::FindAgentType("Tank")->defaultAreaMask, NavMesh::AllAreas);
    Box({0, 0, 0}, {30, 0.2f, 30}, NavArea::Ground);
    NavMesh::Build();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas, "Tank"));
    // A query for an unregistered type fails quietly instead of falling back to another type's
    // mesh.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas, "Tank2"));
}

TEST_F(NavMeshTest, CalculatePathKeepsToTheAskedAreas) {
    LRoad();
    NavMesh::Build();
    const Vector3 from{5, 0, 5}, to{55, 0, 55};

    NavMeshPath roadOnly;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, AreaMask(NavArea::Road), roadOnly, "Car"));
    EXPECT_EQ(roadOnly.status, NavMeshPathStatus::PathComplete);
    // Start, at least one turn and end make three corners; a straight path would have two.
    ASSERT_GE(roadOnly.corners.size(), 3u);  // it has to turn at the corner
    EXPECT_NEAR(Vector3::Distance(roadOnly.corners.front(), from), 0.0f, 0.3f);
    EXPECT_NEAR(Vector3::Distance(roadOnly.corners.back(), to), 0.0f, 0.3f);
    float length = 0.0f;
    for (size_t i = 1; i < roadOnly.corners.size(); ++i) {
        length += Vector3::Distance(roadOnly.corners[i - 1], roadOnly.corners[i]);
        // Every leg runs over road: its midpoint is on the L.
        EXPECT_TRUE(OnLRoad((roadOnly.corners[i - 1] + roadOnly.corners[i]) * 0.5f, 0.5f));
    }
    // The straight line between the ends is about 70.7 m, so a length above 85 rules out a cut
    // across the ground.
    EXPECT_GT(length, 85.0f);

    NavMeshPath anywhere;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, anywhere, "Car"));
    float straight = 0.0f;
    for (size_t i = 1; i < anywhere.corners.size(); ++i)
        straight += Vector3::Distance(anywhere.corners[i - 1], anywhere.corners[i]);
    EXPECT_NEAR(straight, Vector3::Distance(from, to), 1.0f);  // straight across the ground

    NavMeshPath offMesh;
    // A start with no mesh near it makes the call fail, and the path comes back invalid and empty,
    // so corners must not be read before checking.
    EXPECT_FALSE(NavMesh::CalculatePath({200, 0, 200}, to, NavMesh::AllAreas, offMesh));
    EXPECT_EQ(offMesh.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(offMesh.corners.empty());
}

// The boxes end at x = 10 and begin again at x = 35, a gap no path can cross.
TEST_F(NavMeshTest, PathToAnUnreachableIslandIsPartial) {
    Box({0, 0, 0}, {20, 0.2f, 20}, NavArea::Ground);
    Box({40, 0, 0}, {10, 0.2f, 10}, NavArea::Ground);
    NavMesh::Build();
    NavMeshPath path;
    // A partial path still returns true, so callers who need to reach the goal must look at the
    // status as well.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {40, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The path stops on the start's own island, whose edge is at x = 10; the half metre is
    // tolerance.
    EXPECT_LT(path.corners.back().x, 10.5f);
}

// Raycast returns true when the ray is blocked, and false when it gets to its end.
TEST_F(NavMeshTest, RaycastStopsAtTheEdgeOfTheAskedAreas) {
    LRoad();
    NavMesh::Build();
    NavMeshHit hit;
    // Across the road into open ground: blocked where the road ends for a road mask.
    EXPECT_TRUE(NavMesh::Raycast({20, 0, 5}, {20, 0, 30}, hit, AreaMask(NavArea::Road)));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, 10.0f, 0.6f);
    // The ray runs along z only, so its length to the block is simply the difference in z, about
    // 5.
    EXPECT_NEAR(hit.distance, hit.position.z - 5.0f, 0.1f);
    // The same ray with every area runs through.
    EXPECT_FALSE(NavMesh::Raycast({20, 0, 5}, {20, 0, 30}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    // An unblocked ray still fills in the position, with the end point of the ray.
    EXPECT_NEAR(hit.position.z, 30.0f, 1e-3f);
}

// No Build is called here, so the answers depend on the load doing it. The two floors lie 100 m
// apart, so a leftover from the first scene would show up at the origin.
TEST_F(NavMeshTest, SceneLoadBuildsFromTheNewSceneOnly) {
    world().RegisterScene("NavA", [this] { Box({0, 0, 0}, {20, 0.2f, 20}, NavArea::Ground); });
    world().RegisterScene("NavB", [this] { Box({100, 0, 0}, {20, 0.2f, 20}, NavArea::Ground); });
    NavMeshHit hit;
    LoadScene("NavA");
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
    LoadScene("NavB");
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({100, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
}

// An inactive object and a disabled component are both skipped by the bake. Both are switched off
// before the first query, since that query is what triggers it.
TEST_F(NavMeshTest, SourcesLeftOutOrAddedLaterNeedABuild) {
    NavMeshSource* hidden = Box({0, 0, 0}, {20, 0.2f, 20}, NavArea::Ground);
    hidden->gameObject().SetActive(false);
    NavMeshSource* off = Box({40, 0, 0}, {20, 0.2f, 20}, NavArea::Ground);
    off->setEnabled(false);
    Box({80, 0, 0}, {20, 0.2f, 20}, NavArea::Ground);
    NavMeshHit hit;
    // Set up by hand, the world builds on first use.
    EXPECT_TRUE(NavMesh::SamplePosition({80, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));

    Box({120, 0, 0}, {20, 0.2f, 20}, NavArea::Ground);
    Step();
    // Neither a new source nor a step rebuilds an existing mesh; the box at x = 120 stays unseen
    // until Build runs.
    EXPECT_FALSE(NavMesh::SamplePosition({120, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
    NavMesh::Build();
    EXPECT_TRUE(NavMesh::SamplePosition({120, 0.5f, 0}, hit, 1.0f, NavMesh::AllAreas));
}

// A bake without sources is valid and yields zero polygons, and queries then return false.
TEST_F(NavMeshTest, NothingToBuildLeavesQueriesEmpty) {
    NavMesh::Build();
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_EQ(NavMesh::PolygonCount(), 0);
    // Nothing is asserted after these steps; they show that the world keeps running with an empty
    // mesh.
    Step(3);
}

}  // namespace
}  // namespace fc::test
