#include "content/location/town_life.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "content/build_kit.h"
#include "content/names.h"
#include "content/prefabs/people.h"
#include "content/prefabs/vehicles.h"
#include "engine/kits/car_camera.h"
#include "engine/physics/collider.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/city/res_car.h"
#include "game/city/traffic_light.h"
#include "game/city/waypoint.h"
#include "game/firetruck/city_district.h"
#include "game/firetruck/death_player.h"
#include "game/firetruck/hide_car.h"

namespace firecity::content {
namespace {

using fc::Vector3;

// Tuning of the town's life, with the reasons.
constexpr float kPostInset = 0.7f;     // a light's post stands this far onto the corner of the pavement
constexpr float kNodeSpacing = 8.0f;   // at most this far apart round a block: well inside a node's 10 m rays
constexpr float kCornerRange = 12.0f;  // a corner's rays reach the corners across a street (11 m away)
constexpr int kActionOneIn = 6;        // one side node in six is a place to stop and look about
constexpr int kWalkersPerBlock = 2;
constexpr float kParkedSpacing = 3.2f;
constexpr int kParkedPerRow = 6;
constexpr float kLampHeight = 3.4f;

// Lights of crossing (i, j): the post of the lanes along z on the south-east
// corner, the post of the lanes along x on the south-west one; each on the
// right of the drivers it serves.
void PlanLights(CityLayout& c) {
    const float h = c.roadWidth * 0.5f + kPostInset;
    for (int i = 0; i <= c.settings.blocksX; ++i)
        for (int j = 0; j <= c.settings.blocksZ; ++j) {
            const float x = c.StreetX(i), z = c.StreetZ(j);
            c.lights.push_back({{x + h, 0.15f, z - h}, 0});
            c.lights.push_back({{x - h, 0.15f, z - h}, 1});
        }
}

// A lane's end point is its stop line: the light of the crossing ahead, for its axis.
void PlanStopLines(CityLayout& c) {
    c.stopLights.assign(c.carPoints.size(), -1);
    const float ahead = c.roadWidth * 0.5f + 2.0f;
    for (size_t k = 1; k < c.carPoints.size(); k += 2) {
        const CarPoint& p = c.carPoints[k];
        const Vector3 at = p.position + p.heading * ahead;
        const int i = static_cast<int>(std::lround((at.x - c.min.x) / c.pitch));
        const int j = static_cast<int>(std::lround((at.z - c.min.z) / c.pitch));
        if (i < 0 || j < 0 || i > c.settings.blocksX || j > c.settings.blocksZ) continue;
        c.stopLights[k] = LightIndex(c, i, j, std::fabs(p.heading.z) > 0.5f ? 0 : 1);
    }
}

bool IsPark(const CityLayout& c, float x0, float x1, float z0, float z1) {
    for (const Box& b : c.buildings)
        if (b.center.x > x0 && b.center.x < x1 && b.center.z > z0 && b.center.z < z1) return false;
    return true;
}

void PlanBlockLife(CityLayout& c, std::mt19937& rng) {
    const float half = c.roadWidth * 0.5f;
    const float ring = c.settings.sidewalkWidth * 0.5f;
    const float y = 0.15f + kWalkerHipHeight;
    auto draw = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int i = 0; i < c.settings.blocksX; ++i) {
        for (int j = 0; j < c.settings.blocksZ; ++j) {
            const float x0 = c.StreetX(i) + half, x1 = c.StreetX(i + 1) - half;
            const float z0 = c.StreetZ(j) + half, z1 = c.StreetZ(j + 1) - half;
            const float X0 = x0 + ring, X1 = x1 - ring, Z0 = z0 + ring, Z1 = z1 - ring;
            const int first = static_cast<int>(c.nodes.size());
            // Round the block anticlockwise seen from above: the corners, each turned to the next side.
            struct Side {
                Vector3 from, to;
                float yaw;           // of the nodes along it
                float cornerYaw;     // of the corner at its end
                int crossI, crossJ;  // the crossing at its end
            };
            const Side sides[4] = {{{X0, y, Z0}, {X1, y, Z0}, 90, 0, i + 1, j},
                                   {{X1, y, Z0}, {X1, y, Z1}, 0, 270, i + 1, j + 1},
                                   {{X1, y, Z1}, {X0, y, Z1}, 270, 180, i, j + 1},
                                   {{X0, y, Z1}, {X0, y, Z0}, 180, 90, i, j}};
            for (const Side& s : sides) {
                const float length = Vector3::Distance(s.from, s.to);
                const int between = static_cast<int>(std::ceil(length / kNodeSpacing)) - 1;
                for (int k = 1; k <= between; ++k) {
                    const float f = static_cast<float>(k) / static_cast<float>(between + 1);
                    NodePlan n{Vector3::Lerp(s.from, s.to, f), s.yaw, 10.0f, draw(kActionOneIn) == 0, -1};
                    c.nodes.push_back(n);
                }
                c.nodes.push_back({s.to, s.cornerYaw, kCornerRange, false, LightIndex(c, s.crossI, s.crossJ, 0)});
            }
            const int count = static_cast<int>(c.nodes.size()) - first;
            for (int w = 0; w < kWalkersPerBlock; ++w)
                c.walkers.push_back({first + draw(count), 1 + draw(Assets::kWalkerModels)});
            // A park is a car park.
            if (!IsPark(c, x0, x1, z0, z1)) continue;
            const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
            for (int row = 0; row < 2; ++row)
                for (int k = 0; k < kParkedPerRow; ++k) {
                    if (draw(4) == 0) continue;  // an empty bay
                    const float px = cx + (static_cast<float>(k) - (kParkedPerRow - 1) * 0.5f) * kParkedSpacing;
                    const float pz = cz + (row == 0 ? -4.0f : 4.0f);
                    c.parked.push_back({{px, 0.15f, pz}, row == 0 ? 0.0f : 180.0f, 1 + draw(Res_Car::kModels)});
                }
        }
    }
}

// Once every node has found its neighbours (their rays run when the nodes
// start), the nodes' colliders have done their work: they are switched off so
// that shots, sensors and the spawner's sphere pass through the pavement's
// graph.
class GraphWired : public fc::Component {
public:
    std::vector<fc::Ref<fc::Collider>> colliders;
    void Update() override {
        for (const auto& c : colliders)
            if (c) c->setEnabled(false);
        setEnabled(false);
    }
};

fc::GameObject* BuildLight(const LightPlan& plan, int index, fc::Transform& parent) {
    fc::GameObject* post = Child("traffic_post" + std::to_string(index), parent, plan.position);
    Shape(fc::PrimitiveType::Cylinder, "pole", {0.25f, 0.27f, 0.3f, 1}, post->transform(), {0, kLampHeight * 0.5f, 0},
          {0.18f, kLampHeight * 0.5f, 0.18f});
    fc::GameObject* housing = Shape(fc::PrimitiveType::Cube, "housing", {0.1f, 0.1f, 0.1f, 1}, post->transform(),
                                    {0, kLampHeight, 0}, {0.45f, 0.6f, 0.45f});
    housing->AddComponent<fc::ViewBlocker>()->radius = 1.0f;  // the chase camera keeps clear of the lamp
    // The lamp: its light and its glass take the light's colour.
    fc::GameObject* lamp = Shape(fc::PrimitiveType::Sphere, "traffic_light", fc::Color::white(), post->transform(),
                                 {0, kLampHeight, 0}, {0.55f, 0.55f, 0.55f});
    auto* glow = lamp->AddComponent<fc::Light>();
    glow->type = fc::LightType::Point;
    glow->range = 7.0f;
    glow->intensity = 1.5f;
    auto* light = lamp->AddComponent<TrafficLight>();
    // The cross street's light starts its clock a phase later, so the two run opposite.
    if (plan.axis == 1) light->Timer = TrafficLight::kFirstRed + TrafficLight::kPhase;
    return lamp;
}

void BuildNodes(const CityLayout& c, fc::Transform& parent, const std::vector<fc::GameObject*>& lights,
                std::vector<fc::GameObject*>& out) {
    for (const NodePlan& n : c.nodes) {
        // No marker mesh: it would only be hidden again when the node starts.
        fc::GameObject* go = Child("Node", parent, n.position, {0, n.yaw, 0});
        go->setTag(Tags::Node);
        auto* area = go->AddComponent<fc::SphereCollider>();
        area->isTrigger = true;
        area->setRadius(0.4f);
        auto* node = go->AddComponent<Waypoint>();
        node->possibleNodes.resize(4);
        node->searchRange = n.searchRange;
        node->actionNode = n.action;
        if (n.light >= 0 && static_cast<size_t>(n.light) < lights.size()) {
            node->trafficNode = true;
            node->trafficLight = lights[static_cast<size_t>(n.light)];
        }
        out.push_back(go);
    }
}

}  // namespace

void PlanTownLife(CityLayout& c) {
    std::mt19937 rng(c.settings.seed * 7919u + 17u);
    PlanLights(c);
    PlanStopLines(c);
    PlanBlockLife(c, rng);
    if (c.hasLake)
        c.shore = {{c.lake.center.x - c.lake.size.x * 0.5f, 0.5f, c.lake.center.z}, {2.0f, 1.5f, c.lake.size.z}, {}};
}

void BuildTownLife(const CityLayout& c, fc::Transform& parent, const std::vector<fc::GameObject*>& carPoints) {
    // The location's haze closes in to the end of the view.
    if (auto* air = parent.gameObject().GetComponent<fc::Environment>()) {
        air->fogEnd = std::min(air->fogEnd, kViewDistance - 10.0f);
        air->fogStart = std::min(air->fogStart, air->fogEnd * 0.4f);
    }
    std::vector<fc::GameObject*> lights;
    for (size_t i = 0; i < c.lights.size(); ++i) lights.push_back(BuildLight(c.lights[i], static_cast<int>(i), parent));
    // Stop lines: a traffic node on the lane's last point, which traffic cars obey.
    for (size_t k = 0; k < carPoints.size() && k < c.stopLights.size(); ++k) {
        const int light = c.stopLights[k];
        if (light < 0 || static_cast<size_t>(light) >= lights.size()) continue;
        auto* stop = carPoints[k]->AddComponent<Waypoint>();
        stop->manual = true;
        stop->trafficNode = true;
        stop->trafficLight = lights[static_cast<size_t>(light)];
    }
    std::vector<fc::GameObject*> nodes;
    BuildNodes(c, parent, lights, nodes);
    auto* wired = parent.gameObject().AddComponent<GraphWired>();
    for (fc::GameObject* n : nodes) wired->colliders.emplace_back(n->GetComponent<fc::SphereCollider>());
    for (const WalkerPlan& w : c.walkers) {
        const fc::Prefab walker = fc::Resources::Load(Assets::Walker + std::to_string(w.model));
        if (!walker || static_cast<size_t>(w.node) >= nodes.size()) continue;
        fc::GameObject* go = walker.Instantiate(nodes[static_cast<size_t>(w.node)]->transform().position(),
                                                fc::Quaternion::identity(), &parent);
        go->setName("walker");
    }

    // Buildings and parked cars far from the player are hidden, drawn and simulated only near.
    fc::GameObject* carrier = fc::GameObject::Find(Names::CarPlayer);
    fc::Transform& rider = carrier != nullptr ? carrier->transform() : parent;
    auto* district = Child("City_district", rider, {})->AddComponent<City_district>();
    for (fc::Transform* child : parent.children())
        if (child->gameObject().name() == "building") district->district.emplace_back(&child->gameObject());
    auto* parking = Child("Hide_car", rider, {})->AddComponent<Hide_car>();
    for (const ParkedPlan& p : c.parked) parking->car.emplace_back(ParkedCar(parent, p.model, p.position, p.yaw));

    if (c.hasLake) {
        fc::GameObject* shore = Child("shore", parent, c.shore.center);
        shore->setLayer(fc::Layers::IgnoreRaycast);
        auto* area = shore->AddComponent<fc::BoxCollider>();
        area->isTrigger = true;
        area->setSize(c.shore.size);
        shore->AddComponent<Death_player>();
    }
}

}  // namespace firecity::content
