// The "Game1" scene: one level of the vehicle mode. The chosen train stands
// on a straight line in the direction the level gives (Global::reverse); the
// stations lie along it with passengers waiting on their platforms, the
// terminus at the far end behind a buffer stop. The town's cars drive a ring
// road beside the line. The HUD shows the task, the passengers, the money,
// the pedals and the tachometer, with LEVELS and MAIN MENU to leave.
#include "content/vehicle_mode/game1.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/build_kit.h"
#include "content/names.h"
#include "content/sounds.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "content/vehicle_mode/level_plan.h"
#include "content/vehicle_mode/train_run.h"
#include "content/vehicle_mode/trains.h"
#include "content/vehicle_mode/vehicle_swap.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/kits/car_controle_script.h"
#include "engine/kits/path_car_controller.h"
#include "engine/kits/pedal_button.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture2d.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/city/ai.h"
#include "game/city/ai_brake_sector.h"
#include "game/city/ai_path.h"
#include "game/city/ai_wheel_coillider.h"
#include "game/city/car_control_nitro.h"
#include "game/city/vehicle_gui.h"
#include "game/city/waypoint.h"
#include "game/city/wheel_script.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"
#include "game/firetruck/vehicle_control.h"
#include "game/flow/global.h"
#include "game/flow/level_un_locker.h"
#include "game/flow/object_names.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"
#include "game/flow/selectedtrain.h"

namespace firecity::content {

namespace {

using fc::PrimitiveType;
using fc::Vector3;

constexpr fc::Color kGrass{0.35f, 0.55f, 0.3f, 1};
constexpr fc::Color kBallast{0.45f, 0.42f, 0.4f, 1};
constexpr fc::Color kSleeper{0.35f, 0.25f, 0.18f, 1};
constexpr fc::Color kRail{0.7f, 0.7f, 0.75f, 1};
constexpr fc::Color kPlatform{0.75f, 0.72f, 0.65f, 1};
constexpr fc::Color kEdge{1, 0.85f, 0.1f, 1};
constexpr fc::Color kRoad{0.22f, 0.22f, 0.24f, 1};

// How the bought upgrades change a train: each step of a vehicle's own
// slider adds 10 %, the workshop's percentages add their share.
struct Upgrades {
    float pull = 1, brakes = 1, grip = 1;
};
Upgrades ReadUpgrades(int vehicle) {
    using fc::PlayerPrefs;
    Upgrades u;
    u.pull = (1 + 0.1f * PlayerPrefs::GetFloat(Keys::Svalue(vehicle, 0), 0)) *
             (1 + PlayerPrefs::GetInt(Keys::TrainEngine, 0) / 100.0f);
    u.brakes = (1 + 0.1f * PlayerPrefs::GetFloat(Keys::Svalue(vehicle, 1), 0)) *
               (1 + PlayerPrefs::GetInt(Keys::TrainBrakes, 0) / 100.0f);
    u.grip = 1 + 0.1f * PlayerPrefs::GetFloat(Keys::Svalue(vehicle, 2), 0);
    return u;
}

// The drive model's tuning for a train on our wheels, with the reason for each.
constexpr float kSpringPerKg = 250;  // about 10 cm of sag under the train's weight
constexpr float kDamperPerKg = 2;    // settles in a bounce or two
constexpr float kTrainGrip = 1.5f;   // steel on steel as our tyres model it: firm, but it slides when locked
constexpr float kTrainDrag = 0.03f;  // with the torques of the train table, top speeds of 70 to 100 km/h

fc::TexturePtr Dial() {
    constexpr int n = 128;
    auto t = std::make_shared<fc::Texture2D>(n, n, fc::TextureFormat::RGBA32, false);
    const float c = (n - 1) * 0.5f;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
            const float r = std::sqrt(dx * dx + dy * dy) / c;
            // Rows run top-down here (dy grows downwards) and are stored bottom-up. The angle is
            // clockwise from straight up, as the needle turns; the scale runs from -175 to 90 degrees.
            const float a = std::atan2(dx, -dy) * fc::Mathf::Rad2Deg;
            const bool scale = a >= -175 && a <= 90;
            const bool tick = scale && std::fmod(a + 175.0f, 26.5f) < 2.5f && r > 0.78f && r < 0.95f;
            const bool red = a > 60 && a <= 90 && r > 0.85f && r < 0.95f;
            fc::Color col = fc::Color::clear();
            if (r < 1.0f) col = {0.05f, 0.05f, 0.08f, 0.8f};
            if (tick) col = fc::Color::white();
            if (red) col = {0.9f, 0.15f, 0.1f, 1};
            if (r > 0.96f && r < 1.0f) col = {0.7f, 0.7f, 0.75f, 1};
            t->SetPixel(x, n - 1 - y, col);
        }
    }
    t->setName("tacho_dial");
    t->Apply();
    return t;
}

fc::TexturePtr Needle() {
    constexpr int n = 128;
    auto t = std::make_shared<fc::Texture2D>(n, n, fc::TextureFormat::RGBA32, false);
    const int c = n / 2;
    for (int y = c; y <= n - 8; ++y)
        for (int x = c - 2; x <= c + 1; ++x) t->SetPixel(x, y, {1, 0.35f, 0.1f, 1});  // up from the middle
    t->setName("tacho_needle");
    t->Apply();
    return t;
}

void Track(fc::Transform& world, const LevelPlan& plan) {
    Block(world, "ground", {0, -0.5f, plan.length * 0.5f}, {160, 1, plan.length + 200}, kGrass, Solid::Yes);
    Block(world, "ballast", {0, 0.01f, plan.length * 0.5f}, {3.4f, 0.02f, plan.length}, kBallast, Solid::No);
    for (float x : {-0.75f, 0.75f})
        Block(world, "rail", {x, 0.08f, plan.length * 0.5f}, {0.12f, 0.12f, plan.length}, kRail, Solid::No);
    for (float z = 1; z < plan.length; z += 3)
        Block(world, "sleeper", {0, 0.03f, z}, {2.6f, 0.05f, 0.3f}, kSleeper, Solid::No);
    // Buffer stops at both ends keep the train on the line.
    for (float z : {-1.5f, plan.length + 1.5f}) {
        Block(world, "buffer_stop", {0, 1.2f, z}, {3.4f, 2.4f, 1.0f}, {0.8f, 0.15f, 0.1f, 1}, Solid::Yes);
    }
}

void Sign(fc::Transform& world, const std::string& text, Vector3 at) {
    Block(world, "sign_post", at + Vector3{0, 1.6f, 0}, {0.15f, 3.2f, 0.15f}, {0.3f, 0.3f, 0.3f, 1}, Solid::No);
    Block(world, "sign", at + Vector3{0, 3.4f, 0}, {0.1f, 0.8f, 3.4f}, {0.1f, 0.25f, 0.6f, 1}, Solid::No);
    fc::GameObject* label = Child("sign_text", world, at + Vector3{-0.2f, 3.4f, 0});
    auto* tm = label->AddComponent<fc::TextMesh>();
    tm->text = text;
    tm->characterSize = 0.35f;
    tm->anchor = fc::TextMesh::Anchor::MiddleCenter;
    tm->alignment = fc::TextMesh::Alignment::Center;
}

fc::GameObject* Node(fc::Transform& world, const std::string& name, Vector3 at) {
    fc::GameObject* node = Child(name, world, at);
    node->setTag(Tags::Node);
    auto* w = node->AddComponent<Waypoint>();
    w->manual = true;
    return node;
}

// A platform on the right of the line (seen from the train) with its waiting
// passengers: each stands by a spot at the back and runs to the edge
// opposite it once the train comes near.
TrainRun::Station Platform(fc::Transform& world, const StationPlan& s, const std::string& name, float side,
                           fc::Transform& train) {
    TrainRun::Station station;
    station.name = name;
    station.z = s.z;
    Block(world, "platform", {side * 6.0f, 0.45f, s.z}, {7.4f, 0.9f, 2 * kPlatformHalf + 6}, kPlatform, Solid::No);
    Block(world, "platform_edge", {side * 2.45f, 0.91f, s.z}, {0.3f, 0.02f, 2 * kPlatformHalf}, kEdge, Solid::No);
    Sign(world, name, {side * 8.5f, 0.9f, s.z});
    const float kSpots[] = {-kSpotSpacing, 0, kSpotSpacing};
    // Each waiting spot: a node at the back of the platform and one at its edge, linked both ways.
    std::vector<fc::GameObject*> edges;
    for (int k = 0; k < std::min(s.walkers, 3); ++k) {
        const std::string spot = name + "_" + std::to_string(k);
        fc::GameObject* back = Node(world, "wait_" + spot, {side * 8.4f, 0.9f, s.z + kSpots[k]});
        fc::GameObject* edge = Node(world, "edge_" + spot, {side * 2.6f, 0.9f, s.z + kSpots[k]});
        back->GetComponent<Waypoint>()->possibleNodes = {edge};
        edge->GetComponent<Waypoint>()->possibleNodes = {back};
        edges.push_back(edge);
    }
    for (int i = 0; i < s.walkers; ++i) {
        const int k = i % 3;
        const fc::Color coat{fc::Random::Range(0.2f, 1.0f), fc::Random::Range(0.2f, 1.0f),
                             fc::Random::Range(0.2f, 1.0f), 1};
        // A second passenger at a spot stands a step further back, still nearest its own spot's nodes.
        fc::GameObject* walker = Child("passenger_" + name + "_" + std::to_string(i), world,
                                       {side * (8.4f + (i >= 3 ? 1.0f : 0.0f)), 0.9f, s.z + kSpots[k]});
        Shape(PrimitiveType::Capsule, "body", coat, walker->transform(), {0, 0.8f, 0}, {0.5f, 0.6f, 0.4f});
        Shape(PrimitiveType::Sphere, "head", {0.95f, 0.8f, 0.65f, 1}, walker->transform(), {0, 1.6f, 0},
              {0.32f, 0.32f, 0.32f});
        auto* ai = walker->AddComponent<AI>();
        ai->speed = 1;
        ai->doesAnimations = false;
        ai->exitObj = edges[static_cast<size_t>(k)];
        ai->trTrain4 = &train;
        ai->distMoveToS = 16;  // the train beside any spot of the platform calls them
        station.walkers.emplace_back(walker);
    }
    return station;
}

// A computer car: a body on four wheel colliders, its colliders tagged "AI".
void ComputerCar(fc::Transform& route, int index, Vector3 at, float yaw, int firstNode) {
    const fc::Color paint[] = {
        {0.85f, 0.85f, 0.9f, 1}, {0.2f, 0.3f, 0.7f, 1}, {0.8f, 0.6f, 0.1f, 1}, {0.3f, 0.6f, 0.3f, 1}};
    // A root object: a brake zone finds the controller on the root of the collider it meets.
    fc::GameObject* car = fc::GameObject::Create("Car_Ai" + std::to_string(index));
    car->transform().setPosition(at);
    car->transform().setEulerAngles({0, yaw, 0});
    car->setTag(Tags::AI);
    auto* body = car->AddComponent<fc::Rigidbody>();
    body->setMass(1000);
    body->angularDrag = 1;
    car->AddComponent<fc::BoxCollider>()->setSize({1.8f, 0.7f, 4.0f});
    Shape(PrimitiveType::Cube, "shell", paint[index % 4], car->transform(), {0, 0, 0}, {1.8f, 0.7f, 4.0f});
    Shape(PrimitiveType::Cube, "cabin", {0.5f, 0.7f, 0.85f, 1}, car->transform(), {0, 0.6f, -0.3f}, {1.6f, 0.6f, 2.0f});
    auto* ai = car->AddComponent<fc::PathCarController>();
    ai->path = &route;
    ai->currentNode = firstNode;
    ai->topSpeed = 45;
    ai->maxTorque = 350;
    const Vector3 places[] = {{-0.8f, -0.2f, 1.3f}, {0.8f, -0.2f, 1.3f}, {-0.8f, -0.2f, -1.3f}, {0.8f, -0.2f, -1.3f}};
    fc::Ref<fc::WheelCollider>* slots[] = {&ai->wheelFL, &ai->wheelFR, &ai->wheelRL, &ai->wheelRR};
    for (int w = 0; w < 4; ++w) {
        fc::GameObject* colGo = Child("WheelCollider", car->transform(), places[w]);
        auto* col = colGo->AddComponent<fc::WheelCollider>();
        col->radius = 0.35f;
        col->suspensionDistance = 0.25f;
        *slots[w] = col;
        fc::GameObject* wheel = Child("wheel", car->transform(), places[w]);
        Shape(PrimitiveType::Cylinder, "tyre", {0.1f, 0.1f, 0.1f, 1}, wheel->transform(), {}, {0.7f, 0.1f, 0.7f},
              {0, 0, 90});
        wheel->AddComponent<AIWheelCoillider>()->myWheelCollider = col;
    }
}

// The ring road beside the line: two long straights joined at the ends, a
// brake zone before each bend so the cars take them slowly.
void RingRoad(fc::Transform& world, const LevelPlan& plan) {
    const float x0 = plan.trafficLoopX, x1 = plan.trafficLoopX - 12;
    const float z0 = 10, z1 = plan.length - 10;
    Block(world, Names::Road, {x0, 0.01f, (z0 + z1) * 0.5f}, {6, 0.02f, z1 - z0 + 6}, kRoad, Solid::No);
    Block(world, Names::Road, {x1, 0.01f, (z0 + z1) * 0.5f}, {6, 0.02f, z1 - z0 + 6}, kRoad, Solid::No);
    Block(world, Names::Road, {(x0 + x1) * 0.5f, 0.01f, z0}, {x0 - x1 + 6, 0.02f, 6}, kRoad, Solid::No);
    Block(world, Names::Road, {(x0 + x1) * 0.5f, 0.01f, z1}, {x0 - x1 + 6, 0.02f, 6}, kRoad, Solid::No);

    fc::GameObject* route = Child("AIPath", world, {});
    route->AddComponent<AIPath>();
    const Vector3 corners[] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
    const int alongFirst = std::max(1, static_cast<int>((z1 - z0) / 40));
    for (int i = 0; i < 4; ++i) {
        const Vector3 a = corners[i], b = corners[(i + 1) % 4];
        const int steps = std::max(1, static_cast<int>(Vector3::Distance(a, b) / 40));
        for (int k = 0; k < steps; ++k)
            Child("node", route->transform(), Vector3::Lerp(a, b, static_cast<float>(k) / steps));
        // Slow down before the bend at b.
        const Vector3 before = Vector3::Lerp(a, b, 1.0f - std::min(0.45f, 18.0f / Vector3::Distance(a, b)));
        fc::GameObject* zone = Child("AIBrakeSector", world, before + Vector3{0, 1, 0});
        zone->setLayer(2);  // ignore-raycast: neither wheels nor buttons see it
        auto* box = zone->AddComponent<fc::BoxCollider>();
        box->setSize({8, 3, 8});
        box->isTrigger = true;
        auto* sector = zone->AddComponent<AIBrakeSector>();
        sector->maxBreakTorque = 900;
        sector->minCarSpeed = 25;
    }
    for (int c = 0; c < plan.cars; ++c) {
        const float t = static_cast<float>(c) / static_cast<float>(plan.cars);
        const float z = z0 + 10 + t * (z1 - z0 - 20);
        // Each car heads for the first point ahead of it on the first straight.
        const int ahead = std::min(alongFirst, static_cast<int>((z - z0) / ((z1 - z0) / alongFirst)) + 1);
        ComputerCar(route->transform(), c, {x0, 0.75f, z}, 0, ahead);
    }
}

// The town car the player may take the wheel of: a simple drivable car whose
// wheels drive, steer and brake from the axes, with nitro on Z. Its scripts
// start switched off; VehicleSwap turns them on while it is driven.
struct TownCar {
    Cameras* identity = nullptr;
    std::vector<fc::Ref<fc::Component>> scripts;
};
TownCar BuildTownCar(Vector3 at) {
    TownCar made;
    // A root object: its wheels find the controller on their root.
    fc::GameObject* car = fc::GameObject::Create("Town_car");
    car->transform().setPosition(at);
    auto* body = car->AddComponent<fc::Rigidbody>();
    body->setMass(1100);
    body->angularDrag = 0.8f;
    car->AddComponent<fc::BoxCollider>()->setSize({1.8f, 0.7f, 4.2f});
    Shape(PrimitiveType::Cube, "shell", {0.9f, 0.1f, 0.1f, 1}, car->transform(), {}, {1.8f, 0.7f, 4.2f});
    Shape(PrimitiveType::Cube, "cabin", {0.15f, 0.15f, 0.2f, 1}, car->transform(), {0, 0.6f, -0.4f},
          {1.6f, 0.6f, 2.0f});
    Shape(PrimitiveType::Cube, "stripe", fc::Color::white(), car->transform(), {0, 0.36f, 0}, {0.4f, 0.02f, 4.22f});
    fc::GameObject* tail = Shape(PrimitiveType::Cube, "backlight", {0.4f, 0.05f, 0.05f, 1}, car->transform(),
                                 {0, 0.1f, -2.11f}, {1.4f, 0.15f, 0.02f});
    auto* script = car->AddComponent<fc::CarControleScript>();
    script->topSpeed = 110;
    script->maxBrakeTorque = 1500;
    script->decellarationSpeed = 40;
    script->backLightObject = tail;
    script->idleLightMaterial = fc::Material::Create("tail_idle", {0.4f, 0.05f, 0.05f, 1});
    script->brakeLightMaterial = fc::Material::Create("tail_brake", {1, 0.1f, 0.05f, 1});
    script->brakeLightMaterial->emission = {0.8f, 0.05f, 0.02f, 1};
    auto* nitro = car->AddComponent<CarControlNitro>();
    nitro->maxTorque = 450;              // a brisk town car
    nitro->maxNitroAccelaration = 1100;  // the boost is felt at once
    nitro->currentTorque = 450;
    made.scripts = {script, nitro};
    struct WheelPlace {
        const char* name;
        Vector3 at;
        wheelType type;
        bool hand;
    };
    const WheelPlace wheels[] = {{"FL", {-0.8f, -0.2f, 1.35f}, wheelType::Steer, false},
                                 {"FR", {0.8f, -0.2f, 1.35f}, wheelType::Steer, false},
                                 {"RL", {-0.8f, -0.2f, -1.35f}, wheelType::Motor, true},
                                 {"RR", {0.8f, -0.2f, -1.35f}, wheelType::Motor, true}};
    for (const WheelPlace& w : wheels) {
        fc::GameObject* colGo = Child(std::string("WheelCollider_") + w.name, car->transform(), w.at);
        auto* col = colGo->AddComponent<fc::WheelCollider>();
        col->radius = 0.36f;
        col->suspensionDistance = 0.25f;
        col->brakeTorque = 500;
        fc::GameObject* visible = Child(std::string("wheel_") + w.name, car->transform(), w.at);
        Shape(PrimitiveType::Cylinder, "tyre", {0.08f, 0.08f, 0.08f, 1}, visible->transform(), {}, {0.72f, 0.1f, 0.72f},
              {0, 0, 90});
        auto* ws = colGo->AddComponent<WheelScript>();
        ws->typeOfWheel = w.type;
        ws->handBreakable = w.hand;
        ws->wheelTransform = &visible->transform();
        made.scripts.emplace_back(ws);
    }
    made.identity = car->AddComponent<Cameras>();
    return made;
}

void Pedal(fc::GameObject& hud, const char* name, const Place& place, const char* label, const char* axis, float value,
           fc::Color color) {
    auto* pedal = MakePad(hud, name, place, label, color)->AddComponent<fc::PedalButton>();
    pedal->axisName = axis;
    pedal->pressedValue = value;
}

}  // namespace

void BuildGame1() {
    const int level = std::clamp(Global::currentLVL, 1, 10);
    // Started without a level button (the scene on its own), this is level 1, and finishing it counts as such.
    Global::currentLVL = level;
    const LevelPlan plan = PlanLevel(level, Global::reverse);
    const int vehicle = std::clamp(Global::TrainSelect, 0, kTrainCount - 1);
    const TrainKind& kind = Train(vehicle);
    const Upgrades up = ReadUpgrades(vehicle);

    fc::RenderSettings::skybox = fc::Material::CreateSky("day", {0.35f, 0.55f, 0.9f, 1}, {0.8f, 0.88f, 0.95f, 1});
    fc::GameObject* sun = fc::GameObject::Create("Sun");
    sun->AddComponent<fc::Light>(fc::LightType::Directional)->intensity = 1.1f;
    sun->transform().setEulerAngles({45, 30, 0});

    fc::GameObject* worldGo = fc::GameObject::Create("Line");
    fc::Transform& world = worldGo->transform();
    Track(world, plan);
    RingRoad(world, plan);

    // The driving controller holds the pedal values and the identity of the train at the wheel.
    fc::GameObject* controlGo = fc::GameObject::Create(Names::Control);
    auto* control = controlGo->AddComponent<Control>();
    control->setEnabled(false);

    // The train: a body on the rails (it cannot leave the line or tip), the models of every
    // vehicle with the chosen one shown, its drive model on the chosen model's wheels.
    fc::GameObject* train = fc::GameObject::Create("Train");
    train->transform().setPosition({0, 0.25f, plan.startZ});
    train->transform().setEulerAngles({0, plan.reverse ? 180.0f : 0.0f, 0});
    auto* body = train->AddComponent<fc::Rigidbody>();
    body->setMass(kind.mass);
    body->drag = kTrainDrag;
    body->angularDrag = 1;
    body->constraints = fc::RigidbodyConstraints::FreezePositionX | fc::RigidbodyConstraints::FreezeRotation;
    auto* shell = train->AddComponent<fc::BoxCollider>();
    shell->setSize({2.6f, 1.6f, kind.length});
    shell->setCenter({0, 1.7f, 0});
    auto* identity = train->AddComponent<Cameras>();
    auto* chooser = train->AddComponent<Selectedtrain>();
    fc::GameObject* chosen = nullptr;
    for (int v = 0; v < kTrainCount; ++v) {
        fc::GameObject* model = BuildTrainModel(train->transform(), Train(v), "train" + std::to_string(v));
        chooser->trains.emplace_back(model);
        if (v == vehicle) chosen = model;
    }
    auto* drive = train->AddComponent<VehicleControl>();
    drive->control = control;
    drive->cameras = identity;
    fc::Transform& m = chosen->transform();
    drive->wheelFR = m.Find("wheel_FR");
    drive->wheelFL = m.Find("wheel_FL");
    drive->wheelBR = m.Find("wheel_BR");
    drive->wheelBL = m.Find("wheel_BL");
    drive->wheelDrive = JWheelDrive::All;
    drive->springs = kSpringPerKg * kind.mass;
    drive->dampers = kDamperPerKg * kind.mass;
    drive->stiffness = kTrainGrip * up.grip;
    drive->torque = kind.torque * up.pull;
    drive->brakeTorque = kind.brakeTorque * up.brakes;
    drive->shiftCentre = {0, 0.6f, 0};
    for (float side : {-0.9f, 0.9f}) {
        fc::GameObject* lamp = Child("brake_light", train->transform(), {side, 1.2f, -kind.length * 0.5f - 0.3f});
        auto* light = lamp->AddComponent<fc::Light>(fc::LightType::Point);
        light->color = {1, 0.1f, 0.05f, 1};
        light->range = 2.5f;  // a glow on the buffers, not a floodlight
        drive->brakeLights.emplace_back(light);
    }
    // The driver's wheel in the cab, turned by the tilt as the drive model steers.
    // The column leans back towards the driver; the wheel turns about the column (its local z), the disc
    // lying across it.
    fc::GameObject* column = Child("steering_column", m, {0.5f, 2.3f, -kind.length * 0.5f + 2.6f}, {-20, 0, 0});
    fc::GameObject* steering = Child("steering_wheel", column->transform(), {});
    Shape(PrimitiveType::Cylinder, "rim", {0.1f, 0.1f, 0.1f, 1}, steering->transform(), {}, {0.45f, 0.03f, 0.45f},
          {90, 0, 0});
    drive->carSteer = &steering->transform();
    // Each wheel's skid: an effect object made on its first contact with the rails, carrying the squeal.
    drive->brakeParticle = fc::Prefab("WheelParticle", [](fc::GameObject&) {});
    drive->brakeSound = fc::AudioClip::CreateNoise("skid", 0.8f, 0.35f, 5);
    fc::GameObject* gearbox = Child("gearbox", train->transform(), {0, 1, 0});
    auto* click = gearbox->AddComponent<fc::AudioSource>();
    click->clip = ClickSound();
    click->playOnAwake = false;
    drive->switchGear = click;
    auto* engine = train->AddComponent<fc::AudioSource>();
    engine->clip = MakeSound(Recipe::Hum, "engine", 1.0f);
    engine->loop = true;
    auto* tacho = train->AddComponent<VehicleGUI>();
    tacho->control = control;
    tacho->cameras = identity;
    tacho->tachoMeter = Dial();
    tacho->arrow = Needle();
    control->name_car = identity->EnsureIdentity();
    control->car_transform = &train->transform();

    // The camera rides behind and above the train.
    fc::GameObject* cam = MainCamera({0, 0, 0}, {0, 0, 1});
    cam->transform().SetParent(&train->transform(), false);
    const Vector3 trainCameraPosition{-3, 9, -kind.length * 0.5f - 13};
    const Vector3 trainCameraEuler{20, 8, 0};
    cam->transform().setLocalPosition(trainCameraPosition);
    cam->transform().setLocalEulerAngles(trainCameraEuler);
    cam->GetComponent<fc::Camera>()->farClipPlane = 900;

    // Stations on the train's right, then the terminus.
    auto* run = worldGo->AddComponent<TrainRun>();
    run->control = control;
    run->train = drive;
    run->trainHalfLength = kind.length * 0.5f;
    run->direction = plan.direction;
    run->terminusZ = plan.terminusZ;
    run->passengerPay = plan.passengerPay;
    run->finishPay = plan.finishPay;
    const float side = plan.reverse ? -1.0f : 1.0f;
    for (size_t i = 0; i < plan.stations.size(); ++i)
        run->stations.push_back(
            Platform(world, plan.stations[i], "STATION " + std::to_string(i + 1), side, train->transform()));
    Block(world, "platform", {side * 6.0f, 0.45f, plan.terminusZ}, {7.4f, 0.9f, 2 * kPlatformHalf + 6}, kPlatform,
          Solid::No);
    Block(world, "platform_edge", {side * 2.45f, 0.91f, plan.terminusZ}, {0.3f, 0.02f, 2 * kPlatformHalf}, kEdge,
          Solid::No);
    Sign(world, "TERMINUS", {side * 8.5f, 0.9f, plan.terminusZ});
    run->unlocker = worldGo->AddComponent<LevelUnLocker>();

    // The HUD.
    fc::GameObject& canvas = *MakeCanvas("HUD", 0);
    fc::GameObject* driving = MakeGroup(canvas, Names::GetOutButton);  // shown while the player drives
    control->by_auto_btn = driving;
    MakeText(canvas, "level", {kTopLeft, {280, -14}, {420, 34}}, "LEVEL " + std::to_string(level) + "  -  " + kind.name,
             theme::kHudSize, theme::kTitle, fc::TextAnchor::MiddleLeft);
    run->taskText = MakeText(canvas, "task", {kTop, {0, -128}, {760, 44}}, "", theme::kHudSize, fc::Color::white());
    run->passengersText = MakeText(canvas, "passengers", {kTopLeft, {280, -52}, {300, 30}}, "", theme::kTextSize,
                                   fc::Color::white(), fc::TextAnchor::MiddleLeft);
    run->moneyText = MakeText(canvas, "money", {kTopLeft, {280, -84}, {300, 30}}, "", theme::kTextSize,
                              theme::kHighlight, fc::TextAnchor::MiddleLeft);
    run->messageText =
        MakeText(canvas, "message", {kCenter, {0, 120}, {800, 60}}, "", theme::kTitleSize, theme::kSuccess);
    Row menu{kTopRight, {-12, -12}, 44, 10};
    MakeButton(canvas, "levels_btn", menu.Next(150), "LEVELS",
               [] { fc::SceneManager::LoadScene(std::string(Scenes::Menu3)); });
    MakeButton(canvas, "main_menu_btn", menu.Next(170), "MAIN MENU",
               [] { fc::SceneManager::LoadScene(std::string(Scenes::MainMenu)); });
    Pedal(*driving, "gas_pedal", {kBottomRight, {-24, 24}, {130, 170}}, "GAS", "Vertical", 1,
          {0.1f, 0.45f, 0.1f, 0.85f});
    Pedal(*driving, "brake_pedal", {kBottomLeft, {24, 24}, {150, 130}}, "BRAKE", "Vertical", -1,
          {0.45f, 0.1f, 0.1f, 0.85f});
    Pedal(*driving, "hand_brake", {kBottomLeft, {190, 24}, {130, 80}}, "HAND BRAKE", "Brake", 1, theme::kButton);

    // The town car, parked inside the ring road level with the start, and the button that swaps to it.
    const TownCar car = BuildTownCar({plan.trafficLoopX - 6, 0.7f, plan.startZ});
    auto* swap = worldGo->AddComponent<VehicleSwap>();
    swap->control = control;
    swap->train = identity;
    swap->car = car.identity;
    swap->camera = &cam->transform();
    swap->trainCameraPosition = trainCameraPosition;
    swap->trainCameraEuler = trainCameraEuler;
    swap->carScripts = car.scripts;
    for (const auto& script : car.scripts) script->setEnabled(false);
    fc::GameObject* pads = MakeGroup(*driving, "car_pads");
    Pedal(*pads, "steer_left", {kBottomRight, {-300, 24}, {110, 110}}, "<", "Horizontal", -1, theme::kButton);
    Pedal(*pads, "steer_right", {kBottomRight, {-170, 24}, {110, 110}}, ">", "Horizontal", 1, theme::kButton);
    swap->carPads = pads;
    fc::Ref<VehicleSwap> swapRef(swap);
    fc::GameObject* swapButton =
        MakeButton(canvas, "swap_btn", {kTopRight, {-12, -66}, {330, 44}}, VehicleSwap::kToCar, [swapRef] {
            if (swapRef) swapRef->Toggle();
        });
    swap->buttonLabel = swapButton->transform().Find(Names::Label)->GetComponent<fc::Text>();

    MakeText(
        canvas, "keys", {kBottom, {0, 14}, {900, 26}},
        "Up: gas   Down: brake, then back up   Page Up / Page Down: gears   In the car: Left / Right steer, Z nitro",
        16, {0.9f, 0.9f, 0.9f, 0.9f});
}

}  // namespace firecity::content
