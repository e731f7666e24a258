// The living town, headless: the shipped GameMenu scene with the autopilot
// driving and the headless screen report printing (to nowhere), with 10, 30
// and 100 traffic cars live and the town's walkers. The spawner makes a car
// only as a spawn point comes into its ring, so on its own it keeps about nine
// alive whatever its limit; here the traffic is kept at the limit by placing
// cars on the free spawn points nearest the fire engine between frames,
// outside the timed part, and the cars really live are counted every frame.
// Each frame is split into game logic, physics and navigation (the crowd
// step); the figures are per frame, medians of rounds of a second of game
// time with their spread, with how much faster than real time the game runs,
// and the growth of logic + physics + navigation from 10 to 100 cars is the
// ratio of two runs in this program, with what each car beyond the first ten
// adds to a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/screen_report.h"
#include "bench/bench_figures.h"
#include "content/game_scene/pedestrians.h"
#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_driver.h"
#include "game/city/ai.h"
#include "game/city/ai_car.h"
#include "game/city/ai_man.h"
#include "game/city/point_car.h"
#include "game/city/res_car.h"
#include "game/city/res_man.h"
#include "game/combat/bot_controller.h"
#include "game/combat/fireturrel.h"
#include "game/combat/game_controller.h"
#include "game/combat/helicmove.h"
#include "game/combat/player.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 1800;        // 30 s of driving: the traffic has filled up
constexpr int kRoundFrames = 60;           // a round of the figures: a second of game time
constexpr float kPedestrianReach = 32.0f;  // m: the pedestrian spawner's sphere in the game scene
constexpr int kTopUpEvery = 30;            // frames between top-ups of the traffic
// Cars are placed no nearer the fire engine than this (not in its way) and well inside the spawner's sweep.
constexpr float kPlaceNear = 30.0f;
constexpr float kPlaceFar = firecity::Res_Car::kSweepRange - 20.0f;
constexpr float kLaneStep = 12.0f;  // places along a lane: wider apart than the spawner's kOccupied

double physicsSeconds = 0.0, navSeconds = 0.0;
Clock::time_point physicsStart, navStart;

// Made just before and after the physics world and the navigation server, so their steps bracket theirs.
struct PhysicsClockStart final : fc::WorldSystem {
    fc::SystemPhase phase() const override { return fc::SystemPhase::Physics; }
    void FixedStep(float) override { physicsStart = Clock::now(); }
};
struct PhysicsClockStop final : fc::WorldSystem {
    fc::SystemPhase phase() const override { return fc::SystemPhase::Physics; }
    void FixedStep(float) override {
        physicsSeconds += std::chrono::duration<double>(Clock::now() - physicsStart).count();
    }
};
struct NavClockStart final : fc::WorldSystem {
    fc::SystemPhase phase() const override { return fc::SystemPhase::Navigation; }
    void AfterUpdate(float) override { navStart = Clock::now(); }
};
struct NavClockStop final : fc::WorldSystem {
    fc::SystemPhase phase() const override { return fc::SystemPhase::Navigation; }
    void AfterUpdate(float) override { navSeconds += std::chrono::duration<double>(Clock::now() - navStart).count(); }
};

struct NullBuffer final : std::streambuf {
    int overflow(int c) override { return c; }
};

std::map<int, double> busyPerFrame;  // logic + physics + navigation, ms, by traffic limit
std::map<int, double> carsLive;      // traffic cars live on average, by traffic limit

// The timed part of a run: each world step (with the report of its frame)
// between the clocks, totalled, and cut into rounds of kRoundFrames frames.
struct FrameClock {
    double stepSeconds = 0.0;
    std::vector<double> rounds;  // ms a frame, logic + physics + navigation

    template <class Step>
    void Time(Step&& step) {
        const Clock::time_point t0 = Clock::now();
        step();
        stepSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (++inRound_ == kRoundFrames) {
            rounds.push_back(1e3 * (stepSeconds - roundStart_) / kRoundFrames);
            roundStart_ = stepSeconds;
            inRound_ = 0;
        }
    }
    // After the warm-up: the figures count from here.
    void Restart() {
        physicsSeconds = navSeconds = stepSeconds = roundStart_ = 0.0;
        inRound_ = 0;
        rounds.clear();
    }
    // Logic, physics, navigation and the speed against real time over these frames.
    void Count(benchmark::State& state, double frames) const {
        state.counters["logic_ms"] = 1e3 * logic() / frames;
        state.counters["physics_ms"] = 1e3 * physicsSeconds / frames;
        state.counters["nav_ms"] = 1e3 * navSeconds / frames;
        state.counters["busy_ms"] = 1e3 * stepSeconds / frames;
        state.counters["x_realtime"] = realTimes(frames);
    }
    double logic() const { return stepSeconds - physicsSeconds - navSeconds; }
    double realTimes(double frames) const { return frames * kFrame / stepSeconds; }
    std::string Split(double frames) const {
        return fc::bench::Format("%.3f", 1e3 * logic() / frames) + " / " +
               fc::bench::Format("%.3f", 1e3 * physicsSeconds / frames) + " / " +
               fc::bench::Format("%.3f ms", 1e3 * navSeconds / frames);
    }
    std::string Median() const {
        const fc::bench::Spread s = fc::bench::SpreadOf(rounds);
        return fc::bench::Format("%.2f ms", s.median) + " (" + fc::bench::Format("%.2f", s.low) + " to " +
               fc::bench::Format("%.2f", s.high) + " over " + std::to_string(s.rounds) + " rounds)";
    }

private:
    double roundStart_ = 0.0;
    int inRound_ = 0;
};

int LiveCars() {
    return static_cast<int>(fc::FindObjectsOfType<firecity::Ai_Car>().size());
}

// Fills the pedestrian spawner's free slots as the game does when spawn points
// come into its sphere: each point within reach is offered to it, nearest
// first. The parked fire engine it rides on sleeps, and a sleeping sphere
// meets no point of its own.
void TopUpPedestrians(float reach) {
    auto* spawner = fc::FindObjectOfType<firecity::Res_Man>();
    if (spawner == nullptr || spawner->FreeSlot() < 0) return;
    const fc::Vector3 centre = spawner->transform().position();
    std::vector<std::pair<float, fc::Collider*>> points;
    for (fc::Collider* c : fc::FindObjectsOfType<fc::Collider>()) {
        if (c->gameObject().name() != firecity::Names::PointMan) continue;
        const float d = fc::Vector3::Distance(c->transform().position(), centre);
        if (d <= reach) points.emplace_back(d, c);
    }
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, point] : points) {
        if (spawner->FreeSlot() < 0) break;
        spawner->OnTriggerEnter(*point);
    }
}

// Brings the traffic up to the limit on the lanes nearest the spawner: on a
// spawn point or further along its lane towards the next one, as the spawner
// itself would place a car on a point, heading for where the lane leads.
void TopUpTraffic(int limit, int& placed) {
    int live = LiveCars();
    if (live >= limit) return;
    const auto* spawner = fc::FindObjectOfType<firecity::Res_Car>();
    if (spawner == nullptr) return;
    const fc::Vector3 centre = spawner->transform().position();
    struct Place {
        float distance;
        fc::Vector3 at, target;
    };
    std::vector<Place> places;
    for (firecity::Point_car* p : fc::FindObjectsOfType<firecity::Point_car>()) {
        if (p->next.empty() || !p->next.front()) continue;
        const fc::Vector3 from = p->transform().position();
        const fc::Vector3 to = p->next.front()->transform().position();
        const float length = fc::Vector3::Distance(from, to);
        for (float along = 0.0f; along < length - kLaneStep * 0.5f; along += kLaneStep) {
            const fc::Vector3 at = fc::Vector3::Lerp(from, to, along / length);
            const float d = fc::Vector3::Distance(at, centre);
            if (d >= kPlaceNear && d <= kPlaceFar) places.push_back({d, at, to});
        }
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.distance < b.distance; });
    std::vector<fc::Vector3> cars;
    for (const firecity::Ai_Car* car : fc::FindObjectsOfType<firecity::Ai_Car>())
        cars.push_back(car->transform().position());
    for (const Place& place : places) {
        if (live >= limit) break;
        if (std::any_of(cars.begin(), cars.end(), [&](fc::Vector3 c) {
                return fc::Vector3::Distance(c, place.at) < firecity::Res_Car::kOccupied;
            }))
            continue;
        const fc::Prefab prefab =
            fc::Resources::Load(firecity::Res_Car::ModelPath(1 + placed % firecity::Res_Car::kModels));
        if (!prefab) return;
        fc::GameObject* car = prefab.Instantiate(place.at, fc::Quaternion::identity());
        car->setName(firecity::Names::TrafficCar);
        if (auto* driver = car->GetComponent<firecity::Ai_Car>()) driver->target = place.target;
        car->transform().LookAt(place.target);
        cars.push_back(place.at);
        ++placed;
        ++live;
    }
}

// Fresh progress in its own folder, quiet logs and the seed every run plays.
void FreshRun(const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    fc::Application::SetDataDir(data);
    fc::PlayerPrefs::Open(fc::Application::persistentDataPath());
    fc::Debug::SetEchoLevel(fc::LogLevel::Error);
    fc::Random::InitState(7);
}

// Physics and navigation, each between the clocks that time it.
void AddClockedSystems(fc::World& world) {
    world.System<PhysicsClockStart>();
    world.System<fc::PhysicsWorld>();
    world.System<PhysicsClockStop>();
    world.System<NavClockStart>();
    world.System<fc::NavMesh>();
    world.System<NavClockStop>();
}

// One run of the town: fresh progress in a folder of its own, the clocked
// systems, the game's scenes and the screen report printing to nowhere. Step
// plays one frame between the clock's hands; the folder goes at the end.
class TownRun {
public:
    // The folder is this process's own: two runs at once never clear each other's.
    explicit TownRun(const char* folder)
        : data_(std::filesystem::temp_directory_path() / (folder + std::string("-") + std::to_string(getpid()))) {
        FreshRun(data_);
        world_ = std::make_unique<fc::World>();
        AddClockedSystems(*world_);
        firecity::content::RegisterScenes();
    }
    ~TownRun() {
        report_.reset();
        world_.reset();
        fc::PlayerPrefs::Close();
        std::filesystem::remove_all(data_);
    }
    TownRun(const TownRun&) = delete;
    TownRun& operator=(const TownRun&) = delete;

    fc::World& world() { return *world_; }
    // Loads the game scene, the report watching from its first frame.
    void Load() {
        report_ = std::make_unique<firecity::app::ScreenReport>(out_);
        world_->LoadSceneNow("GameMenu");
    }
    void Step(FrameClock& clock) {
        clock.Time([&] {
            world_->Step(kFrame);
            report_->AfterFrame(frameIndex_++);
        });
    }
    int frameIndex() const { return frameIndex_; }

private:
    std::filesystem::path data_;
    NullBuffer nothing_;
    std::ostream out_{&nothing_};
    std::unique_ptr<fc::World> world_;
    std::unique_ptr<firecity::app::ScreenReport> report_;
    int frameIndex_ = 0;
};

void BM_CityFrame(benchmark::State& state) {
    const int limit = static_cast<int>(state.range(0));
    {
        TownRun town("firecity-bench-city");
        town.world().System<firecity::app::AutopilotSystem>();
        town.Load();
        int placed = 0;
        FrameClock clock;
        const auto frame = [&] {
            if (auto* spawner = fc::FindObjectOfType<firecity::Res_Car>()) spawner->maxaicars = limit;
            if (town.frameIndex() % kTopUpEvery == 0) TopUpTraffic(limit, placed);
            town.Step(clock);
        };
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
        clock.Restart();
        placed = 0;
        double cars = 0.0;
        for (auto _ : state) {
            frame();
            cars += static_cast<double>(LiveCars());
        }
        const auto frames = static_cast<double>(state.iterations());
        const double live = cars / frames;
        clock.Count(state, frames);
        state.counters["cars"] = live;
        state.counters["cars_placed"] = placed;
        state.counters["walkers"] = static_cast<double>(fc::FindObjectsOfType<firecity::AI>().size());
        busyPerFrame[limit] = fc::bench::SpreadOf(clock.rounds).median;
        carsLive[limit] = live;
        const std::string n = std::to_string(limit);
        fc::bench::Figure(
            "town frame, traffic at " + n + " cars (BM_CityFrame/" + n + "): logic + physics + navigation",
            clock.Median() + ", " + fc::bench::Format("%.1f cars live", live),
            limit == 30 ? "at most 2 ms at 30 cars, one core" : "");
        fc::bench::Figure("  split at " + n + " cars: logic / physics / crowd, per frame", clock.Split(frames));
        fc::bench::Figure("  headless speed at " + n + " cars",
                          fc::bench::Format("%.0f times real time", clock.realTimes(frames)), "at least 50x");
        if (busyPerFrame.count(10) != 0 && limit != 10) {
            state.counters["growth_from_10"] = busyPerFrame[limit] / busyPerFrame[10];
            fc::bench::Figure("  growth of logic + physics + navigation from 10 cars to " + n,
                              fc::bench::Format("%.2fx", busyPerFrame[limit] / busyPerFrame[10]),
                              "grows with the cars");
            // What one more car costs: the growth shared out among the cars added.
            const double added = live - carsLive[10];
            if (added > 0.5)
                fc::bench::Figure(
                    "  each car beyond the first ten up to " + n + ", logic + physics + navigation",
                    fc::bench::Format("%.1f us a frame", 1e3 * (busyPerFrame[limit] - busyPerFrame[10]) / added));
        }
    }
}
BENCHMARK(BM_CityFrame)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1200);

// The whole town at once: 30 traffic cars live, the town's walkers and its
// pedestrians (the spawner's sixteen, kept filled from the points in its reach), ten
// police bots chasing and shooting the player, who has left the fire engine
// and stands on foot beside it, the helicopter and the turrets. The wanted
// level is the one that allows ten bots; between frames, outside the timed
// part, the traffic and the bots are kept at their number and the player's
// health topped up, so the chase goes on for the whole run.
void BM_FullTown(benchmark::State& state) {
    constexpr int kCars = 30, kBots = 10, kWantedForTen = 3;
    {
        TownRun town("firecity-bench-town");
        firecity::content::SetPedestrians(true);
        town.Load();
        firecity::content::SetPedestrians(false);
        int placed = 0;
        FrameClock clock;
        const auto step = [&] { town.Step(clock); };
        step();
        step();
        auto* control = fc::FindObjectOfType<firecity::Control>();
        auto* gc = fc::FindObjectOfType<firecity::GameController>();
        if (control == nullptr || gc == nullptr || !control->by_auto_btn) {
            state.SkipWithError("the game scene has no driving or combat controller");
            return;
        }
        control->TUTOR = false;
        fc::UiDriver::Click(*control->by_auto_btn);  // out of the fire engine, armed
        for (int i = 0; i < 3; ++i) step();
        const auto keepUp = [&] {
            if (auto* spawner = fc::FindObjectOfType<firecity::Res_Car>()) spawner->maxaicars = kCars;
            if (town.frameIndex() % kTopUpEvery == 0) {
                TopUpTraffic(kCars, placed);
                TopUpPedestrians(kPedestrianReach);
            }
            control->status = kWantedForTen;
            for (int i = 0; i < kBots && gc->botNum < kBots && gc->CanMakeBot(); ++i) gc->MakeBot();
            if (gc->player)
                if (auto* health = gc->player->GetComponent<firecity::Player>())
                    health->health = firecity::Player::kPlayerHealth;
        };
        for (int i = 0; i < kWarmUpFrames; ++i) {
            keepUp();
            step();
        }
        clock.Restart();
        double cars = 0.0, bots = 0.0, people = 0.0;
        for (auto _ : state) {
            keepUp();
            step();
            cars += static_cast<double>(LiveCars());
            people += static_cast<double>(fc::FindObjectsOfType<firecity::Ai_Man>().size());
            bots += static_cast<double>(fc::FindObjectsOfType<firecity::BotController>().size());
        }
        const auto frames = static_cast<double>(state.iterations());
        const double pedestrians = people / frames;
        const auto walkers = fc::FindObjectsOfType<firecity::AI>().size();
        const auto helicopters = fc::FindObjectsOfType<firecity::helicmove>().size();
        const auto turrets = fc::FindObjectsOfType<firecity::fireturrel>().size();
        clock.Count(state, frames);
        state.counters["cars"] = cars / frames;
        state.counters["bots"] = bots / frames;
        state.counters["pedestrians"] = pedestrians;
        state.counters["walkers"] = static_cast<double>(walkers);
        state.counters["helicopters"] = static_cast<double>(helicopters);
        state.counters["turrets"] = static_cast<double>(turrets);
        fc::bench::Figure("full town (BM_FullTown): logic + physics + navigation", clock.Median(),
                          "at most 2 ms a frame, one core");
        fc::bench::Figure("  what lives there",
                          fc::bench::Format("%.1f cars, ", cars / frames) +
                              fc::bench::Format("%.1f pedestrians, ", pedestrians) + std::to_string(walkers) +
                              " walkers, " + fc::bench::Format("%.1f bots chasing or shooting, ", bots / frames) +
                              std::to_string(helicopters) + " helicopter, " + std::to_string(turrets) +
                              " turrets, the fire engine");
        fc::bench::Figure("  split: logic / physics / crowd, per frame",
                          clock.Split(frames) + fc::bench::Format(", %.0f times real time", clock.realTimes(frames)));
    }
}
BENCHMARK(BM_FullTown)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

int main(int argc, char** argv) {
    return fc::bench::Main(argc, argv);
}
