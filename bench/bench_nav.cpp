// Navigation on a city of 8 x 8 blocks on an 80 m street grid (640 m across):
// the Recast build of both agent types' meshes, the same build served from the
// build cache, and one crowd step of cars driving the roads, at several crowd
// sizes so the per-agent cost shows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace {

constexpr int kBlocks = 8;
constexpr float kPitch = 80.0f;  // block plus street
constexpr float kRoad = 12.0f;
constexpr float kWalk = 3.0f;
constexpr float kSpan = kBlocks * kPitch;
constexpr float kFrame = 1.0f / 60.0f;

void Box(fc::Vector3 centre, fc::Vector3 size, fc::NavArea area) {
    fc::GameObject* go = fc::GameObject::Create("walkable");
    go->transform().setPosition(centre);
    auto* source = go->AddComponent<fc::NavMeshSource>();
    source->size = size;
    source->area = area;
}

// Streets on the grid lines (road with a sidewalk either side, kerbs 15 cm
// up), open ground under the blocks between them.
void BuildCity() {
    Box({kSpan / 2, -0.25f, kSpan / 2}, {kSpan + kRoad, 0.2f, kSpan + kRoad}, fc::NavArea::Ground);
    for (int i = 0; i <= kBlocks; ++i) {
        const float line = static_cast<float>(i) * kPitch;
        Box({kSpan / 2, -0.05f, line}, {kSpan + kRoad, 0.1f, kRoad}, fc::NavArea::Road);
        Box({line, -0.05f, kSpan / 2}, {kRoad, 0.1f, kSpan + kRoad}, fc::NavArea::Road);
    }
    const float walkOffset = kRoad / 2 + kWalk / 2;
    const float walkLength = kPitch - kRoad;
    for (int i = 0; i <= kBlocks; ++i)
        for (int j = 0; j < kBlocks; ++j) {
            const float line = static_cast<float>(i) * kPitch;
            const float mid = (static_cast<float>(j) + 0.5f) * kPitch;
            for (const float side : {-walkOffset, walkOffset}) {
                Box({mid, 0.0f, line + side}, {walkLength, 0.3f, kWalk}, fc::NavArea::Sidewalk);
                Box({line + side, 0.0f, mid}, {kWalk, 0.3f, walkLength}, fc::NavArea::Sidewalk);
            }
        }
}

// A point on a random street, in its right-hand half.
fc::Vector3 RoadPoint(std::mt19937& rng) {
    std::uniform_int_distribution<int> line(0, kBlocks);
    std::uniform_real_distribution<float> along(0.0f, kSpan);
    const float l = static_cast<float>(line(rng)) * kPitch + kRoad * 0.25f;
    return rng() % 2 == 0 ? fc::Vector3{along(rng), 0, l} : fc::Vector3{l, 0, along(rng)};
}

void BM_BuildCityNavMesh(benchmark::State& state) {
    fc::World world;
    BuildCity();
    for (auto _ : state) {
        fc::NavMesh::ClearBuildCache();  // a first load: Recast every time
        fc::NavMesh::Build();
    }
    state.counters["car_polys"] = fc::NavMesh::PolygonCount("Car");
    state.counters["walker_polys"] = fc::NavMesh::PolygonCount("Humanoid");
}
BENCHMARK(BM_BuildCityNavMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same city loaded again: both meshes come from the build cache.
void BM_RebuildCityNavMeshCached(benchmark::State& state) {
    fc::World world;
    BuildCity();
    fc::NavMesh::ClearBuildCache();
    fc::NavMesh::Build();
    for (auto _ : state) fc::NavMesh::Build();
    state.counters["reused_types"] = fc::NavMesh::lastBuild().typesReused;
}
BENCHMARK(BM_RebuildCityNavMeshCached)->Unit(benchmark::kMillisecond);

void BM_CrowdStepCars(benchmark::State& state) {
    fc::World world;
    BuildCity();
    fc::NavMesh::Build();
    std::mt19937 rng(7);
    std::vector<fc::NavMeshAgent*> cars;
    for (int i = 0; i < state.range(0); ++i) {
        fc::GameObject* go = fc::GameObject::Create("car");
        go->transform().setPosition(RoadPoint(rng));
        auto* car = go->AddComponent<fc::NavMeshAgent>();
        car->agentTypeName = "Car";
        car->radius = 1.2f;
        car->height = 1.5f;
        car->speed = 10.0f;
        car->SetDestination(RoadPoint(rng));
        cars.push_back(car);
    }
    fc::NavMesh& nav = fc::NavMesh::Instance();
    for (int i = 0; i < 120; ++i) nav.AfterUpdate(kFrame);  // past the first path searches
    long frame = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        nav.AfterUpdate(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Cars that arrived drive on, as traffic does.
        if (++frame % 30 == 0)
            for (fc::NavMeshAgent* car : cars)
                if (car->remainingDistance() < 2.0f) car->SetDestination(RoadPoint(rng));
    }
    int moving = 0;
    for (fc::NavMeshAgent* car : cars) moving += car->velocity().magnitude() > 1.0f ? 1 : 0;
    state.counters["moving"] = moving;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    const double ms = 1e3 * seconds / static_cast<double>(state.iterations());
    const std::string n = std::to_string(state.range(0));
    fc::bench::Figure("crowd update of " + n + " cars on the city's roads (BM_CrowdStepCars/" + n + ")",
                      fc::bench::Format("%.2f ms per frame", ms) + ", " +
                          fc::bench::Format("%.1f us per car", 1e3 * ms / static_cast<double>(state.range(0))),
                      state.range(0) == 100 ? "under 1 ms" : "");
}
BENCHMARK(BM_CrowdStepCars)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

// A second launch: the meshes read from the data folder's cache, nothing in memory.
void BM_LoadCityNavMeshFromDisk(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fc-bench-nav-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    const std::filesystem::path folder = made != nullptr ? made : "fc-bench-nav";
    fc::World world;
    BuildCity();
    fc::NavMesh::SetDiskCacheFolder(folder);
    fc::NavMesh::ClearBuildCache();
    auto t0 = std::chrono::steady_clock::now();
    fc::NavMesh::Build();
    const double built = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::vector<double> loads;
    for (auto _ : state) {
        fc::NavMesh::ClearBuildCache();
        t0 = std::chrono::steady_clock::now();
        fc::NavMesh::Build();
        loads.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["read_types"] = fc::NavMesh::lastBuild().typesLoaded;
    const fc::bench::Spread s = fc::bench::SpreadOf(loads);
    fc::bench::Figure("city nav meshes: built by Recast / read from the disk cache (BM_LoadCityNavMeshFromDisk)",
                      fc::bench::Format("%.2f s", built) + " / " + fc::bench::Format("%.1f ms", 1e3 * s.median),
                      "a second launch builds nothing");
    fc::NavMesh::SetDiskCacheFolder({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LoadCityNavMeshFromDisk)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return fc::bench::Main(argc, argv);
}
