#include "content/prefabs/vehicles.h"

#include <array>

#include "content/build_kit.h"
#include "content/names.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/city/ai_car.h"
#include "game/city/res_car.h"

namespace firecity::content {
namespace {

using fc::Color;
using fc::PrimitiveType;
using fc::Vector3;

enum class Extra { None, TaxiSign, PickupBed, BusWindows, LorryBox, RoofRack, Spoiler };

// One model: the lower body, the cabin on it, and what sets it apart.
struct CarModel {
    const char* name;
    Vector3 body;   // width, height, length of the lower body
    Vector3 cabin;  // width, height, length of the cabin
    float cabinZ;   // cabin centre along the car, from the middle (+ is the front)
    float wheel;    // wheel radius
    Color paint;
    Extra extra;
    float speed;  // top speed of its driver, m/s
};

constexpr Color kGlass{0.18f, 0.24f, 0.3f, 1};
constexpr Color kTyre{0.07f, 0.07f, 0.07f, 1};
constexpr Color kTrim{0.75f, 0.75f, 0.78f, 1};

// Sizes in metres; the cabin's glass is a darker band around it.
const std::array<CarModel, Res_Car::kModels> kModels = {{
    {"hatchback", {1.7f, 0.7f, 3.8f}, {1.55f, 0.65f, 2.0f}, -0.5f, 0.32f, {0.85f, 0.2f, 0.15f, 1}, Extra::None, 9.0f},
    {"saloon", {1.8f, 0.65f, 4.6f}, {1.6f, 0.6f, 2.2f}, -0.1f, 0.33f, {0.15f, 0.3f, 0.75f, 1}, Extra::None, 10.0f},
    {"taxi", {1.8f, 0.65f, 4.6f}, {1.6f, 0.6f, 2.2f}, -0.1f, 0.33f, {0.98f, 0.8f, 0.1f, 1}, Extra::TaxiSign, 10.0f},
    {"van", {1.9f, 0.9f, 4.9f}, {1.85f, 1.1f, 3.6f}, -0.5f, 0.36f, {0.92f, 0.92f, 0.9f, 1}, Extra::None, 8.5f},
    {"pickup", {1.9f, 0.8f, 5.2f}, {1.8f, 0.75f, 1.8f}, 0.6f, 0.4f, {0.2f, 0.5f, 0.25f, 1}, Extra::PickupBed, 9.0f},
    {"bus", {2.5f, 1.2f, 10.5f}, {2.45f, 1.6f, 10.3f}, 0.0f, 0.5f, {0.95f, 0.5f, 0.1f, 1}, Extra::BusWindows, 7.0f},
    {"lorry", {2.4f, 1.0f, 7.5f}, {2.3f, 1.3f, 1.9f}, 2.6f, 0.5f, {0.3f, 0.4f, 0.55f, 1}, Extra::LorryBox, 7.5f},
    {"estate", {1.8f, 0.7f, 4.8f}, {1.65f, 0.65f, 3.0f}, -0.5f, 0.34f, {0.68f, 0.7f, 0.72f, 1}, Extra::RoofRack, 9.5f},
    {"coupe", {1.85f, 0.5f, 4.3f}, {1.5f, 0.45f, 1.6f}, -0.3f, 0.32f, {0.55f, 0.15f, 0.65f, 1}, Extra::Spoiler, 11.0f},
    {"jeep", {1.95f, 0.95f, 4.4f}, {1.85f, 0.8f, 2.4f}, -0.4f, 0.45f, {0.25f, 0.22f, 0.15f, 1}, Extra::RoofRack, 9.0f},
    {"minivan", {1.85f, 0.8f, 4.7f}, {1.75f, 0.9f, 3.3f}, -0.3f, 0.36f, {0.1f, 0.6f, 0.6f, 1}, Extra::None, 9.0f},
}};

const CarModel& Model(int model) {
    return kModels[static_cast<size_t>(fc::Mathf::Clamp(model, 1, Res_Car::kModels) - 1)];
}

// The visible car, its wheels on the ground at the root's origin, facing +z.
void BuildBody(fc::Transform& root, const CarModel& m) {
    const float lift = m.wheel * 1.1f;
    const float bodyY = lift + m.body.y * 0.5f;
    Shape(PrimitiveType::Cube, "body", m.paint, root, {0, bodyY, 0}, {m.body.x, m.body.y, m.body.z});
    const float cabinY = lift + m.body.y + m.cabin.y * 0.5f;
    Shape(PrimitiveType::Cube, "cabin", m.paint, root, {0, cabinY, m.cabinZ}, m.cabin);
    // Glass: a slightly larger, lower band through the cabin, so windows show all round.
    Shape(PrimitiveType::Cube, "glass", kGlass, root, {0, cabinY + m.cabin.y * 0.05f, m.cabinZ},
          {m.cabin.x + 0.04f, m.cabin.y * 0.55f, m.cabin.z + 0.04f});
    const float wx = m.body.x * 0.5f - 0.1f, wz = m.body.z * 0.5f - m.wheel * 1.6f;
    for (const float side : {-1.0f, 1.0f})
        for (const float end : {-1.0f, 1.0f})
            Shape(PrimitiveType::Cylinder, "wheel", kTyre, root, {side * wx, m.wheel, end * wz},
                  {m.wheel * 2, 0.12f, m.wheel * 2}, {0, 0, 90});
    // Head and tail lamps.
    for (const float side : {-1.0f, 1.0f}) {
        Shape(PrimitiveType::Cube, "headlamp", {1, 1, 0.85f, 1}, root,
              {side * m.body.x * 0.35f, bodyY, m.body.z * 0.5f}, {0.3f, 0.15f, 0.05f});
        Shape(PrimitiveType::Cube, "taillamp", {0.8f, 0.05f, 0.05f, 1}, root,
              {side * m.body.x * 0.35f, bodyY, -m.body.z * 0.5f}, {0.3f, 0.15f, 0.05f});
    }
    const float top = lift + m.body.y + m.cabin.y;
    switch (m.extra) {
        case Extra::TaxiSign:
            Shape(PrimitiveType::Cube, "taxi_sign", {1, 0.95f, 0.6f, 1}, root, {0, top + 0.12f, m.cabinZ},
                  {0.7f, 0.24f, 0.3f});
            Shape(PrimitiveType::Cube, "checker", {0.1f, 0.1f, 0.1f, 1}, root, {0, bodyY, 0},
                  {m.body.x + 0.02f, 0.12f, m.body.z * 0.6f});
            break;
        case Extra::PickupBed:
            for (const float side : {-1.0f, 1.0f})
                Shape(PrimitiveType::Cube, "bed_side", m.paint, root,
                      {side * (m.body.x * 0.5f - 0.05f), lift + m.body.y + 0.2f, -m.body.z * 0.22f},
                      {0.1f, 0.4f, m.body.z * 0.5f});
            Shape(PrimitiveType::Cube, "tailgate", m.paint, root, {0, lift + m.body.y + 0.2f, -m.body.z * 0.48f},
                  {m.body.x, 0.4f, 0.1f});
            break;
        case Extra::BusWindows:
            for (int w = 0; w < 6; ++w)
                Shape(PrimitiveType::Cube, "window", kGlass, root,
                      {0, cabinY + 0.15f, -m.body.z * 0.42f + static_cast<float>(w) * m.body.z * 0.16f},
                      {m.cabin.x + 0.06f, m.cabin.y * 0.45f, m.body.z * 0.12f});
            Shape(PrimitiveType::Cube, "stripe", {1, 1, 1, 1}, root, {0, lift + m.body.y, 0},
                  {m.body.x + 0.04f, 0.15f, m.body.z + 0.02f});
            break;
        case Extra::LorryBox:
            Shape(PrimitiveType::Cube, "cargo", {0.9f, 0.88f, 0.82f, 1}, root, {0, lift + m.body.y + 1.2f, -0.9f},
                  {m.body.x + 0.1f, 2.4f, m.body.z - 2.3f});
            break;
        case Extra::RoofRack:
            Shape(PrimitiveType::Cube, "roof_rack", kTrim, root, {0, top + 0.06f, m.cabinZ},
                  {m.cabin.x * 0.9f, 0.08f, m.cabin.z * 0.8f});
            break;
        case Extra::Spoiler:
            Shape(PrimitiveType::Cube, "spoiler", {0.1f, 0.1f, 0.1f, 1}, root,
                  {0, lift + m.body.y + 0.25f, -m.body.z * 0.46f}, {m.body.x * 0.9f, 0.06f, 0.35f});
            break;
        case Extra::None:
            break;
    }
}

// Height of the whole car, roof extras and cargo included.
float Height(const CarModel& m) {
    const float top = m.wheel * 1.1f + m.body.y + m.cabin.y;
    return m.extra == Extra::LorryBox ? std::max(top, m.wheel * 1.1f + m.body.y + 2.4f) : top;
}

// The trigger's floor: above the road and the kerbs (0.15 m) the car always stands on or beside, so it
// is never paired with the ground it drives over, and below every hull, body and marker it listens for.
constexpr float kTriggerLift = 0.25f;

// The solid part others bump into, on a child so that only the trigger speaks for the car. It meets
// no markers: the car listens for them through its trigger.
void AddSolid(fc::Transform& root, const CarModel& m) {
    fc::GameObject* solid = Child("car_body", root, {});
    solid->setLayer(BodyLayers::TrafficBody);
    auto* box = solid->AddComponent<fc::BoxCollider>();
    const float h = Height(m) - 0.2f;
    box->setCenter({0, 0.2f + h * 0.5f, 0});
    box->setSize({m.body.x, h, m.body.z});
    box->setExcludeLayers(fc::Layers::SensorLayers);
}

void BuildTrafficCar(fc::GameObject& root, int model) {
    const CarModel& m = Model(model);
    root.setTag(Tags::tagcar);
    // The trigger hears spawn points, bullets and the player; ray casts look past it.
    root.setLayer(fc::Layers::IgnoreRaycast);
    BuildBody(root.transform(), m);
    AddSolid(root.transform(), m);
    auto* area = root.AddComponent<fc::BoxCollider>();
    area->isTrigger = true;
    area->setCenter({0, (kTriggerLift + Height(m)) * 0.5f, 0});
    area->setSize({m.body.x + 0.3f, Height(m) - kTriggerLift, m.body.z + 0.3f});
    // It leaves out the cars' bodies, its own among them, and the pedestrians' spawn points it drives
    // over: nothing on a car listens for them.
    area->setExcludeLayers(fc::Layers::Bit(BodyLayers::TrafficBody) | fc::Layers::Bit(MarkerLayers::ManPoints));
    auto* agent = root.AddComponent<fc::NavMeshAgent>();
    agent->agentTypeName = "Car";
    agent->speed = m.speed;
    agent->acceleration = 6.0f;
    agent->angularSpeed = 160.0f;
    agent->radius = std::max(1.0f, m.body.x * 0.6f);
    agent->height = Height(m);
    // It drives through its points: a new one is set before it would slow for the old.
    agent->autoBraking = false;
    // On its lane it follows the car ahead (Ai_Car waits behind it) rather than weaving round it:
    // a rough look at who comes its way is enough to keep clear of the cars at a crossing.
    agent->obstacleAvoidanceType = fc::ObstacleAvoidanceType::LowQualityObstacleAvoidance;
    root.AddComponent<Ai_Car>();
}

}  // namespace

std::string CarModelName(int model) {
    return Model(model).name;
}

void CarLook(fc::Transform& root, int model) {
    BuildBody(root, Model(model));
}

CarShape CarModelShape(int model) {
    const CarModel& m = Model(model);
    return {{m.body.x, Height(m), m.body.z}, m.wheel};
}

fc::GameObject* ParkedCar(fc::Transform& parent, int model, fc::Vector3 position, float yaw) {
    const CarModel& m = Model(model);
    fc::GameObject* car = Child("parked_car", parent, position, {0, yaw, 0});
    BuildBody(car->transform(), m);
    auto* box = car->AddComponent<fc::BoxCollider>();
    box->setCenter({0, Height(m) * 0.5f, 0});
    box->setSize({m.body.x, Height(m), m.body.z});
    return car;
}

void RegisterVehicles() {
    for (int n = 1; n <= Res_Car::kModels; ++n) {
        const std::string path = Res_Car::ModelPath(n);
        fc::Resources::Register(path, fc::Prefab(path, [n](fc::GameObject& root) { BuildTrafficCar(root, n); }));
    }
}

}  // namespace firecity::content
