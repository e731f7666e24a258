/*
 * Spawns traffic at car points that enter the trigger and clears cars left far behind. A trigger
 * entry passes a chain of tests (name, chance, distance, count, free space, links) before a car is
 * made, so a failed test leaves nothing to undo. The physics step runs the sweep on the list that
 * Refresh last gathered by tag.
 */
#include "game/city/res_car.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "game/city/ai_car.h"
#include "game/city/point_car.h"
#include "game/flow/object_names.h"

namespace firecity {

void Res_Car::Start() {
    timer = 0;
    // With no main camera the distance keeps the value it had, 20 by default.
    if (const fc::Camera* camera = fc::Camera::main()) lifeDistance = 1.1f * camera->farClipPlane;
}

void Res_Car::Refresh() {
    aicaars.clear();
    for (fc::GameObject* car : fc::GameObject::FindGameObjectsWithTag(Tags::tagcar)) aicaars.emplace_back(car);
}

void Res_Car::OnTriggerEnter(fc::Collider& other) {
    if (other.gameObject().name() != Names::PointCar) return;
    if (fc::Random::Range(0, 4) != 2) return;
    const fc::Vector3 at = other.transform().position();
    const fc::Vector3 here = transform().position();
    if (fc::Vector3::Distance(here, at) <= lifeDistance) return;
    // The list can be dozens of steps old here, so it is gathered again before it is counted and
    // measured.
    Refresh();
    bCreate = static_cast<int>(aicaars.size()) < maxaicars;
    if (!bCreate) return;
    for (const auto& car : aicaars)
        if (car && fc::Vector3::Distance(car->transform().position(), at) < kOccupied) return;
    // A point that leads nowhere would leave the car without a destination.
    const auto* links = other.gameObject().GetComponent<Point_car>();
    if (links == nullptr || links->next.empty()) return;

    // Draws 11, 12 and 13 all give model 11, so it comes up three times in thirteen.
    const int model = ModelFor(fc::Random::Range(1, 14));
    const float a = fc::Random::Range(-0.5f, 0.5f);
    const float b = fc::Random::Range(-0.5f, 0.5f);
    const auto& next = links->next[static_cast<size_t>(fc::Random::Range(0, static_cast<int>(links->next.size())))];
    if (!next) return;
    const fc::Prefab prefab = fc::Resources::Load(ModelPath(model));
    if (!prefab) {
        fc::Debug::LogWarning("traffic: no car model at \"" + ModelPath(model) + "\"");
        return;
    }
    fc::GameObject* car = prefab.Instantiate({at.x + a, at.y, at.z + b}, fc::Quaternion::identity());
    car->setName(Names::TrafficCar);
    const fc::Vector3 target = next->transform().position();
    if (auto* driver = car->GetComponent<Ai_Car>()) driver->target = target;
    car->transform().LookAt(target);
}

void Res_Car::FixedUpdate() {
    if (timer <= kSweepEvery) {
        ++timer;
        return;
    }
    timer = 0;
    const fc::Vector3 here = transform().position();
    // Cars may have gone since the list was gathered, hence the test of each reference.
    for (const auto& car : aicaars)
        if (car && fc::Vector3::Distance(car->transform().position(), here) > kSweepRange) fc::Destroy(car.get());
    Refresh();
}

}  // namespace firecity
