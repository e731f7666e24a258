#include "content/location/enemies.h"

#include <algorithm>

#include "content/names.h"
#include "content/prefabs/police.h"
#include "engine/scene/layers.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/city/res_car.h"
#include "game/combat/bot_adder.h"
#include "game/combat/bot_is_bos_morvek.h"
#include "game/combat/spawnbotonwp.h"

namespace firecity::content {

using fc::Vector3;

namespace {

// Where and how often the police come, with why.
constexpr float kSpawnerNear = 50.0f;   // no nearer the start than this: cops walk in from a street or two off
constexpr float kSpawnerFar = 150.0f;   // nor farther: beyond 70 m from the player a cop is sent away again
constexpr int kSpawners = 4;            // one a side of the start, more or less
constexpr float kSpawnerSquare = 4.0f;  // half side of the square a cop appears in: the crossing itself
constexpr float kSpawnerDelay = 8.0f;   // seconds between tries: the wanted level's own spawns come between
constexpr float kBossNear = 90.0f;      // the boss walks some way before he reaches the player
constexpr float kPackNear = 15.0f;      // packs round the start, where the mission markers are
constexpr float kPackFar = 160.0f;
constexpr int kPacks = 6;
// Traffic standing on the lanes at the start, where the town makes its traffic: out of sight (the
// view reaches 120 m) and inside the 140 m within which the town keeps its cars.
constexpr float kParkedNear = 124.0f;
constexpr float kParkedFar = 138.0f;
constexpr int kRunPoints = 7;     // points of the ring, the first one skipped
constexpr int kParkedCars = 3;    // while the town has traffic at all
constexpr int kParkedChance = 2;  // one point in two gets a car, pass by pass

float Flat(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Vector3::Distance(a, b);
}

// Every other point of those between near and far from the start, nearest first, at most n.
std::vector<Vector3> Spread(std::vector<Vector3> points, Vector3 start, float near, float far, int n) {
    std::sort(points.begin(), points.end(), [start](Vector3 a, Vector3 b) { return Flat(a, start) < Flat(b, start); });
    std::vector<Vector3> picked;
    bool take = true;
    for (const Vector3& p : points) {
        const float d = Flat(p, start);
        if (d < near || d > far) continue;
        if (take) picked.push_back(p);
        take = !take;
        if (static_cast<int>(picked.size()) >= n) break;
    }
    return picked;
}

}  // namespace

EnemyPlan PlanEnemies(const CityLayout& c) {
    EnemyPlan plan;
    const Vector3 start = c.playerStart;
    for (Vector3 p : Spread(c.crossings, start, kSpawnerNear, kSpawnerFar, kSpawners))
        plan.spawners.push_back(p + Vector3{0, kBotChestHeight, 0});
    plan.boss = start;
    for (const Vector3& p : c.crossings)
        if (Flat(p, start) >= kBossNear && (plan.boss == start || Flat(p, start) < Flat(plan.boss, start)))
            plan.boss = p;
    plan.boss += Vector3{0, kBotChestHeight, 0};
    for (Vector3 p : Spread(c.manPoints, start, kPackNear, kPackFar, kPacks)) plan.healthPacks.push_back(p);

    // The ring: car points out of sight of the start but inside the traffic's sweep, nearest first.
    std::vector<int> ring;
    for (size_t i = 0; i < c.carPoints.size(); ++i) {
        const float d = Flat(c.carPoints[i].position, start);
        if (d >= kParkedNear && d <= kParkedFar) ring.push_back(static_cast<int>(i));
    }
    std::sort(ring.begin(), ring.end(), [&](int a, int b) {
        return Flat(c.carPoints[static_cast<size_t>(a)].position, start) <
               Flat(c.carPoints[static_cast<size_t>(b)].position, start);
    });
    if (static_cast<int>(ring.size()) > kRunPoints) ring.resize(static_cast<size_t>(kRunPoints));
    plan.parkedRun = ring;
    return plan;
}

void BuildEnemies(const EnemyPlan& plan, fc::Transform& parent, const std::vector<fc::GameObject*>& carPoints) {
    const fc::Prefab cop = fc::Resources::Load(Assets::PoliceBot);
    for (size_t i = 0; i < plan.spawners.size(); ++i) {
        fc::GameObject* go = fc::GameObject::Create("bot_adder" + std::to_string(i));
        go->transform().SetParent(&parent, false);
        go->transform().setLocalPosition(plan.spawners[i]);
        auto* adder = go->AddComponent<BotAdder>();
        adder->radius = kSpawnerSquare;
        adder->botTimeDelay = kSpawnerDelay + static_cast<float>(i);  // out of step with each other
        adder->bot = cop;
        adder->makeNewBots = true;
    }
    fc::GameObject* bossGo = fc::GameObject::Create("boss_spawner");
    bossGo->transform().SetParent(&parent, false);
    bossGo->transform().setLocalPosition(plan.boss);
    auto* boss = bossGo->AddComponent<botIsBosMorvek>();
    boss->radius = 1.0f;
    boss->bot = fc::Resources::Load(Assets::PoliceBoss);
    boss->makeNewBots = true;

    if (const fc::Prefab pack = fc::Resources::Load(Assets::Medkit))
        for (const Vector3& p : plan.healthPacks) pack.Instantiate(p, fc::Quaternion::identity(), &parent);

    if (plan.parkedRun.size() < 2) return;
    fc::GameObject* run = fc::GameObject::Create("spawnbotonwp");
    run->transform().SetParent(&parent, false);
    for (int index : plan.parkedRun) {
        if (index < 0 || index >= static_cast<int>(carPoints.size())) continue;
        carPoints[static_cast<size_t>(index)]->transform().SetParent(&run->transform(), true);
    }
    auto* parked = run->AddComponent<spawnbotonwp>();
    parked->RandomCount = kParkedChance;
    parked->lowDist = kParkedNear * kParkedNear;
    // The parked cars are traffic: a town that ships without traffic has none standing either.
    if (fc::GameObject* spawner = fc::GameObject::Find(Names::ResCar)) {
        parked->res_car = &spawner->transform();
        const auto* traffic = spawner->GetComponent<Res_Car>();
        parked->maxbot = traffic != nullptr && traffic->maxaicars > 0 ? kParkedCars : 0;
    }
}

}  // namespace firecity::content
