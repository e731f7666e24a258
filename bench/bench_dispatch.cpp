// Per-frame dispatch of Update to many components through the world, side by
// side with a plain loop of virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/scene/world.h"

namespace {

class Counter : public fc::Component {
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

constexpr int kComponents = 10000;

struct Scene {
    fc::World world;
    std::vector<Counter*> counters;
    Scene() {
        for (int i = 0; i < kComponents; ++i) counters.push_back(fc::GameObject::Create("c")->AddComponent<Counter>());
        world.Step(1.0f / 60.0f);  // runs Start, so every component takes part in Update
    }
};

void BM_WorldUpdatePass(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.world.DispatchUpdate();
    benchmark::DoNotOptimize(scene.counters.front()->ticks);
    state.SetItemsProcessed(state.iterations() * kComponents);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene scene;
    std::vector<fc::Component*> plain(scene.counters.begin(), scene.counters.end());
    for (auto _ : state)
        for (fc::Component* c : plain) c->Update();
    benchmark::DoNotOptimize(scene.counters.front()->ticks);
    state.SetItemsProcessed(state.iterations() * kComponents);
}

// A whole frame (fixed steps, Start, Update, routines, LateUpdate, OnGUI,
// destruction) with the same components.
void BM_WorldFullFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kComponents);
}

// Both loops timed in turn, in rounds of 50 passes each, so machine load hits
// both alike; the figure is the median of the rounds' ratios, with the spread.
void BM_DispatchRatio(benchmark::State& state) {
    Scene scene;
    std::vector<fc::Component*> plain(scene.counters.begin(), scene.counters.end());
    using Clock = std::chrono::steady_clock;
    constexpr int kPasses = 50;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int p = 0; p < kPasses; ++p)
            for (fc::Component* c : plain) c->Update();
        const auto t1 = Clock::now();
        for (int p = 0; p < kPasses; ++p) scene.world.DispatchUpdate();
        const auto t2 = Clock::now();
        ratios.push_back(std::chrono::duration<double>(t2 - t1).count() /
                         std::chrono::duration<double>(t1 - t0).count());
    }
    const fc::bench::Spread s = fc::bench::SpreadOf(ratios);
    state.counters["ratio"] = s.median;
    state.counters["ratio_low"] = s.low;
    state.counters["ratio_high"] = s.high;
    fc::bench::Figure(
        "Update to 10,000 components through the world / a plain loop of virtual calls (BM_DispatchRatio)",
        fc::bench::Ratio(s), "at most 1.2x");
}

BENCHMARK(BM_DispatchRatio)->Iterations(201);

class Other : public fc::Component {};

// How the costs grow with the scene: an Update pass, and a search by type for
// the ten components of a type among all the others.
void BM_ComponentsGrowth(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    fc::World world;
    std::vector<fc::Component*> plain;
    for (int i = 0; i < n; ++i) plain.push_back(fc::GameObject::Create("c")->AddComponent<Counter>());
    for (int i = 0; i < 10; ++i) fc::GameObject::Create("o")->AddComponent<Other>();
    world.Step(1.0f / 60.0f);
    using Clock = std::chrono::steady_clock;
    const int passes = std::max(1, 200000 / n);
    std::vector<double> ratios, pass, search;
    size_t found = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int p = 0; p < passes; ++p)
            for (fc::Component* c : plain) c->Update();
        const auto t1 = Clock::now();
        for (int p = 0; p < passes; ++p) world.DispatchUpdate();
        const auto t2 = Clock::now();
        for (int p = 0; p < 100; ++p) found += fc::FindObjectsOfType<Other>().size();
        const auto t3 = Clock::now();
        const double base = std::chrono::duration<double>(t1 - t0).count();
        const double ours = std::chrono::duration<double>(t2 - t1).count();
        ratios.push_back(ours / base);
        pass.push_back(1e9 * ours / passes / n);
        search.push_back(1e9 * std::chrono::duration<double>(t3 - t2).count() / 100);
    }
    benchmark::DoNotOptimize(found);
    const std::string count = std::to_string(n);
    fc::bench::Figure(
        "Update pass over " + count + " components (BM_ComponentsGrowth/" + count + ")",
        fc::bench::Format("%.1f ns per component", fc::bench::SpreadOf(pass).median) + ", " +
            fc::bench::Format("%.2fx the plain loop", fc::bench::SpreadOf(ratios).median) + "; " +
            fc::bench::Format("finding the 10 of one type %.2f us", 1e-3 * fc::bench::SpreadOf(search).median),
        "flat per component; the search flat");
}
BENCHMARK(BM_ComponentsGrowth)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);
BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK(BM_WorldUpdatePass);
BENCHMARK(BM_WorldFullFrame);

}  // namespace

int main(int argc, char** argv) {
    return fc::bench::Main(argc, argv);
}
