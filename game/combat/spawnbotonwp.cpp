/*
 * Scatters traffic cars over the waypoints under its object, once, at start. Start collects the
 * points, asks CanQualify whether the draws can succeed at all, then makes passes over the points
 * and hands the chosen ones to PlaceCar. countbot is the shared counter: PlaceCar raises it, and
 * both loops end when it reaches maxbot.
 */
#include "game/combat/spawnbotonwp.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "game/city/ai_car.h"
#include "game/city/point_car.h"
#include "game/flow/object_names.h"

namespace firecity {

namespace {
constexpr int kModels = 11;      // "Car/Car_Ai1" .. "Car/Car_Ai11"
constexpr int kModelDraws = 13;  // draws above 11 fall back on model 11
}  // namespace

bool spawnbotonwp::FarEnough(const Point_car& point) const {
    // Without a reference every point is far enough.
    if (!res_car) return true;
    // Both sides are squared, so a lowDist of 2500 asks for more than 50 units of distance.
    return (point.transform().position() - res_car->position()).sqrMagnitude() > lowDist;
}

bool spawnbotonwp::CanQualify() const {
    if (RandomCount <= 1) return false;  // a draw from [0, RandomCount) never comes up 1
    // Skips index 0 just as the loop in Start does, so a point found here is one that loop can
    // reach.
    for (size_t i = 1; i < WP.size(); ++i)
        if (WP[i] && FarEnough(*WP[i])) return true;
    return false;
}

void spawnbotonwp::Start() {
    WP.clear();
    for (Point_car* p : GetComponentsInChildren<Point_car>()) WP.emplace_back(p);
    const bool possible = CanQualify();
    int passes = 0;
    // The draws can miss for a whole pass, so passes repeat: with RandomCount 4 a pass picks about
    // a quarter of the qualifying points. A point may be picked again in a later pass.
    while (possible && countbot < maxbot && passes < kMaxPasses) {
        ++passes;
        for (size_t i = 1; i < WP.size(); ++i) {
            if (countbot >= maxbot) break;
            if (fc::Random::Range(0, RandomCount) != 1) continue;
            if (!WP[i] || !FarEnough(*WP[i])) continue;
            PlaceCar(*WP[i]);
        }
    }
    if (countbot < maxbot)
        fc::Debug::LogWarning("spawnbotonwp: placed " + std::to_string(countbot) + " of " + std::to_string(maxbot) +
                              " cars; no more points qualify");
}

void spawnbotonwp::PlaceCar(const Point_car& point) {
    // Draws run from 1 to 13, and 11, 12 and 13 all end up as model 11, which gives it three
    // chances in 13.
    const int model = std::min(fc::Random::Range(1, kModelDraws + 1), kModels);
    const fc::Prefab prefab = fc::Resources::Load(Assets::CarAi + std::to_string(model));
    const fc::Vector3 p = point.transform().position();
    // The shift of up to half a unit in x and z makes it unlikely that two cars from the same
    // point land on exactly the same spot.
    const fc::Vector3 at{p.x + fc::Random::Range(-0.5f, 0.5f), p.y, p.z + fc::Random::Range(-0.5f, 0.5f)};
    // A missing model still counts, so a scene without the car models cannot keep the loop going.
    countbot += 1;
    if (!prefab) return;
    fc::GameObject* car = fc::Instantiate(prefab, at, fc::Quaternion::identity());
    if (car == nullptr) return;
    car->setName(Names::TrafficCar);
    // A point that leads nowhere keeps its car, which then gets no target and no new heading.
    if (point.next.empty()) return;
    const auto& next = point.next[static_cast<size_t>(fc::Random::Range(0, static_cast<int>(point.next.size())))];
    if (!next) return;
    const fc::Vector3 towards = next->transform().position();
    if (auto* driver = car->GetComponent<Ai_Car>()) driver->target = towards;
    car->transform().LookAt(towards);
}

}  // namespace firecity
