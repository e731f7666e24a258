// Built meshes kept on disk: the next run reads them instead of building, and
// a file that is damaged, cut short, from another version or for other sources
// is never used; the fresh build takes its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/nav/nav_test_scene.h"

namespace fc::test {
namespace {

namespace fs = std::filesystem;

class NavDiskCacheTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        NavMesh::ClearBuildCache();
        NavMesh::SetDiskCacheFolder(Folder());
    }
    fs::path Folder() const { return dataDir().path() / "cache"; }
    // A fresh world and process-wide state, keeping the cache folder as a new launch would.
    void Restart() {
        NavMesh::ClearBuildCache();
        RestartWorld();
        NavMesh::SetDiskCacheFolder(Folder());
    }
    void TearDown() override {
        NavMesh::SetDiskCacheFolder({});
        NavMesh::ClearBuildCache();
        NavFixture::TearDown();
    }

    // A new run: nothing in memory, only what is on disk.
    void BuildAsANewRun() {
        Restart();
        LRoad();
        NavMesh::Build();
    }

    static std::vector<fs::path> Files() {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(NavMesh::diskCacheFolder(), ec)) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    static std::vector<Vector3> CarPath() {
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({5, 0, 5}, {55, 0, 55}, AreaMask(NavArea::Road), path, "Car"));
        return path.corners;
    }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(NavDiskCacheTest, TheNextRunReadsTheMeshesItBuiltAndNothingIsLeftHalfWritten) {
    LRoad();
    NavMesh::Build();
    EXPECT_EQ(NavMesh::lastBuild().typesBuilt, 2);
    EXPECT_EQ(NavMesh::lastBuild().typesLoaded, 0);
    const std::vector<Vector3> path = CarPath();
    const int polys = NavMesh::PolygonCount("Humanoid");
    const auto files = Files();
    ASSERT_EQ(files.size(), 2u);  // one per agent type, no temporary left behind
    for (const fs::path& f : files) EXPECT_EQ(f.extension(), ".bin") << f;

    BuildAsANewRun();
    EXPECT_EQ(NavMesh::lastBuild().typesBuilt, 2);
    EXPECT_EQ(NavMesh::lastBuild().typesLoaded, 2);
    EXPECT_EQ(CarPath(), path);
    EXPECT_EQ(NavMesh::PolygonCount("Humanoid"), polys);
    EXPECT_EQ(Files(), files);
    EXPECT_FALSE(log().Contains("NavMesh:"));
}

struct SpoilCase {
    const char* name;
    std::function<std::string(std::string)> spoil;
    const char* logged;  // the line a player's log shows, or "" for none
};

// Each spoiled file is ignored, the mesh is built again, the same as before,
// and the file is replaced by a good one that the run after reads.
TEST_F(NavDiskCacheTest, ASpoiledFileIsIgnoredAndReplaced) {
    const SpoilCase cases[] = {
        {"one byte flipped",
         [](std::string b) {
             b[b.size() / 2] ^= 0x40;
             return b;
         },
         "is damaged"},
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 3); }, "is damaged"},
        {"empty", [](std::string) { return std::string(); }, "is damaged"},
        {"not a mesh at all", [](std::string b) { return std::string(b.size(), 'x'); }, "is damaged"},
        {"another format version",
         [](std::string b) {
             b[8] = static_cast<char>(b[8] + 1);
             return b;
         },
         "from another version"},
    };
    LRoad();
    NavMesh::Build();
    const std::vector<Vector3> path = CarPath();
    const auto files = Files();
    ASSERT_EQ(files.size(), 2u);
    std::vector<std::string> good;
    for (const fs::path& f : files) good.push_back(Read(f));

    for (const SpoilCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < files.size(); ++i) Write(files[i], c.spoil(good[i]));
        BuildAsANewRun();
        EXPECT_EQ(NavMesh::lastBuild().typesBuilt, 2);
        EXPECT_EQ(NavMesh::lastBuild().typesLoaded, 0);
        EXPECT_TRUE(log().Contains(c.logged));
        EXPECT_EQ(CarPath(), path);
        for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(Read(files[i]), good[i]);
        BuildAsANewRun();
        EXPECT_EQ(NavMesh::lastBuild().typesLoaded, 2);
    }
}

TEST_F(NavDiskCacheTest, OtherSourcesOrSettingsNeverReadAnotherMeshFile) {
    LRoad();
    NavMesh::Build();
    ASSERT_EQ(Files().size(), 2u);
    // The L road with its far arm moved: other geometry, its own files.
    Restart();
    LRoad();
    GameObject::Find("road_z")->transform().setPosition({52, 0, 32});
    NavMesh::Build();
    EXPECT_EQ(NavMesh::lastBuild().typesLoaded, 0);
    EXPECT_EQ(Files().size(), 4u);
    // A wider car: the walkers' mesh is read, the cars' built.
    Restart();
    NavMeshAgentType car = *NavMesh::FindAgentType("Car");
    car.radius += 0.25f;
    NavMesh::AddAgentType(car);
    LRoad();
    NavMesh::Build();
    EXPECT_EQ(NavMesh::lastBuild().typesLoaded, 1);
    EXPECT_EQ(Files().size(), 5u);
}

TEST_F(NavDiskCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheBuild) {
    const fs::path blocked = dataDir().path() / "blocked";
    std::ofstream(blocked) << "a file where the folder would go";
    NavMesh::SetDiskCacheFolder(blocked / "cache");
    LRoad();
    NavMesh::Build();
    EXPECT_EQ(NavMesh::lastBuild().typesBuilt, 2);
    EXPECT_GT(NavMesh::PolygonCount("Car"), 0);
    EXPECT_TRUE(log().Contains("could not keep the built mesh"));
}

}  // namespace
}  // namespace fc::test
