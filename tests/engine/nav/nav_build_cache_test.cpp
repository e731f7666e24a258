// Reloading a scene from the same sources reuses the meshes built last time;
// any change to what shapes a mesh builds it again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/nav/nav_test_scene.h"

namespace fc::test {
namespace {

class NavBuildCacheTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        NavMesh::ClearBuildCache();  // the cache outlives worlds; start each test from nothing
    }
    void TearDown() override {
        NavMesh::ClearBuildCache();
        NavFixture::TearDown();
    }

    static void ExpectReport(int built, int reused) {
        EXPECT_EQ(NavMesh::lastBuild().typesBuilt, built);
        EXPECT_EQ(NavMesh::lastBuild().typesReused, reused);
    }

    static std::vector<Vector3> CarPath() {
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({5, 0, 5}, {55, 0, 55}, AreaMask(NavArea::Road), path, "Car"));
        return path.corners;
    }
};

TEST_F(NavBuildCacheTest, ReloadingTheSameSceneReusesItsMeshes) {
    world().RegisterScene("City", [this] {
        LRoad();
        Car({5, 0, 5})->SetDestination({55, 0, 55});
    });
    LoadScene("City");
    ExpectReport(2, 0);
    const int carPolys = NavMesh::PolygonCount("Car");
    const int walkerPolys = NavMesh::PolygonCount("Humanoid");
    const std::vector<Vector3> path = CarPath();
    Step(10 * 60);
    const Vector3 drivenTo = FindObjectOfType<NavMeshAgent>()->transform().position();

    LoadScene("City");
    ExpectReport(0, 2);
    EXPECT_EQ(NavMesh::PolygonCount("Car"), carPolys);
    EXPECT_EQ(NavMesh::PolygonCount("Humanoid"), walkerPolys);
    EXPECT_EQ(CarPath(), path);
    // The agents of the reloaded scene move exactly as the first time.
    NavMeshAgent* car = FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->isOnNavMesh());
    Step(10 * 60);
    EXPECT_EQ(car->transform().position(), drivenTo);

    // A fresh world (a new run in the same process) finds them too.
    RestartWorld();
    LRoad();
    NavMesh::Build();
    ExpectReport(0, 2);
    EXPECT_EQ(CarPath(), path);
}

struct ChangeCase {
    const char* name;
    std::function<void()> change;
    int built;
    int reused;
};

// Named sources of the L road: "ground", "road_x", "road_z".
NavMeshSource* Source(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go != nullptr ? go->GetComponent<NavMeshSource>() : nullptr;
}

TEST_F(NavBuildCacheTest, AChangedSourceOrTypeBuildsAgain) {
    const ChangeCase cases[] = {
        {"nothing changed", [] {}, 0, 2},
        {"a road moved by 1 cm",
         [] {
             Source("road_z")->transform().setPosition({55.01f, -0.05f, 30});
         },
         2, 0},
        {"a road widened",
         [] {
             Source("road_x")->size = {60, 0.1f, 12};
         },
         2, 0},
        {"a road turned to sidewalk", [] { Source("road_x")->area = NavArea::Sidewalk; }, 2, 0},
        {"a source switched off", [] { Source("road_z")->setEnabled(false); }, 2, 0},
        {"a source added",
         [] {
             GameObject* go = GameObject::Create("patch");
             go->transform().setPosition({30, 0, 70});
             go->AddComponent<NavMeshSource>()->size = {10, 0.2f, 10};
         },
         2, 0},
        {"a source set to where it already is",
         [] {
             Source("road_x")->transform().setPosition({30, -0.05f, 5});
         },
         0, 2},
        {"car radius changed",
         [] {
             NavMeshAgentType car = *NavMesh::FindAgentType("Car");
             car.radius = 1.5f;
             NavMesh::AddAgentType(car);
         },
         1, 1},
        {"walker area mask changed only",
         [] {
             NavMeshAgentType walker = *NavMesh::FindAgentType("Humanoid");
             walker.defaultAreaMask = NavMesh::AllAreas;
             NavMesh::AddAgentType(walker);
         },
         0, 2},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld();
        LRoad();
        NavMesh::Build();
        c.change();
        NavMesh::Build();
        ExpectReport(c.built, c.reused);
    }
}

TEST_F(NavBuildCacheTest, RebuiltMeshFollowsTheChangeAndTheOldOneStaysCached) {
    LRoad();
    NavMesh::Build();
    NavMeshHit hit;
    ASSERT_FALSE(NavMesh::SamplePosition({55, 0.5f, 70}, hit, 1.0f, AreaMask(NavArea::Road), "Car"));

    // The z leg of road runs on to z = 80.
    Source("road_z")->transform().setPosition({55, -0.05f, 50});
    NavMesh::Build();
    ExpectReport(2, 0);
    EXPECT_TRUE(NavMesh::SamplePosition({55, 0.5f, 70}, hit, 1.0f, AreaMask(NavArea::Road), "Car"));

    // Back where it was, the first build's meshes serve again.
    Source("road_z")->transform().setPosition({55, -0.05f, 30});
    NavMesh::Build();
    ExpectReport(0, 2);
    EXPECT_FALSE(NavMesh::SamplePosition({55, 0.5f, 70}, hit, 1.0f, AreaMask(NavArea::Road), "Car"));
}

TEST_F(NavBuildCacheTest, OnlyRecentBuildsAreKept) {
    // Each lot gives two meshes; the cache holds eight, so the first lot drops out after four more.
    const auto buildLot = [this](int i) {
        RestartWorld();
        Box({static_cast<float>(i) * 100.0f, 0, 0}, {20, 0.2f, 20}, NavArea::Ground);
        NavMesh::Build();
    };
    for (int i = 0; i < 4; ++i) buildLot(i);
    buildLot(0);
    ExpectReport(0, 2);  // still there, and now the most recently used
    buildLot(4);
    buildLot(5);
    buildLot(0);
    ExpectReport(0, 2);  // lot 1 made room, not lot 0
    buildLot(1);
    ExpectReport(2, 0);
}

}  // namespace
}  // namespace fc::test
