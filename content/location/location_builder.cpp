#include "content/location/location_builder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/build_kit.h"
#include "content/location/combat_props.h"
#include "content/location/dressing.h"
#include "content/location/enemies.h"
#include "content/location/fire_site_look.h"
#include "content/location/spawn_point.h"
#include "content/location/street_furniture.h"
#include "content/location/town_life.h"
#include "content/materials.h"
#include "content/names.h"
#include "content/prefabs/pickups.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/physics/collider.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_scroll.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/city/point.h"
#include "game/city/point_car.h"
#include "game/firetruck/firebar.h"

namespace firecity::content {
namespace {

fc::GameObject* MakeBox(const Box& box, const std::string& name, fc::Transform& parent, bool solid) {
    return Block(parent, name, box.center, box.size, box.color, solid ? Solid::Yes : Solid::No);
}

void MarkWalkable(fc::GameObject& go, fc::NavArea area) {
    go.AddComponent<fc::NavMeshSource>()->area = area;
}

// The ground's layers (grass, asphalt, pavement, lane marks, the lake) lie flat on one another: they
// take the shadows of what stands on them, and what they would cast falls on nothing a player sees.
fc::GameObject& Flat(fc::GameObject& go) {
    go.GetComponent<fc::MeshRenderer>()->castShadows = false;
    return go;
}

// Flames out of the lower windows, glowing windows, a tall dark column of smoke above the roof
// and a flickering orange light on the street: a burning building that reads as one from across
// town and from every camera view. The window flames are the site's own effects (the firebar
// lights some of them each time); the glow, the column and the light come after the firebar, so
// they burn whenever the site does.
void BuildFireSite(const FireSite& site, int index, fc::Transform& parent, const LocationLinks& links) {
    fc::GameObject* holder = fc::GameObject::Create("FireSite" + std::to_string(index));
    holder->transform().SetParent(&parent, false);
    holder->transform().setLocalPosition(site.position);
    holder->transform().setLocalRotation(fc::Quaternion::LookRotation(site.facing));
    fc::Transform& h = holder->transform();
    constexpr float kFacade = -0.9f;  // the facade's plane, local z: the site stands a metre in front of it
    constexpr float kFloor = 3.2f;
    const float across = site.width * 0.28f;
    const int floors = std::clamp(static_cast<int>((site.height - 1.0f) / kFloor), 1, 3);
    struct Window {
        float x, y;
    };
    std::vector<Window> windows;
    for (int f = 0; f < floors; ++f) {
        const float y = 1.8f + kFloor * static_cast<float>(f);
        windows.push_back({f % 2 == 0 ? -across : across, y});
        if (f == 0) windows.push_back({across, y});
    }
    for (size_t w = 0; w < windows.size(); ++w) {
        fc::GameObject* flames = Effect(h, "fire_window" + std::to_string(w), EffectLook::Fire,
                                        {windows[w].x, windows[w].y + 0.4f, kFacade + 0.4f});
        auto* ps = flames->GetComponent<fc::ParticleSystem>();
        ps->startSize = 1.5f;
        ps->emissionRate = 45.0f;
        ps->shapeRadius = 0.5f;
        ps->direction = fc::Vector3(0, 1, 0.45f).normalized();  // out of the window and up the wall
        ps->startLifetime = 1.1f;
    }

    fc::GameObject* fire = fc::GameObject::Create("firebar");
    fire->setTag(Tags::Fire);
    fire->transform().SetParent(&h, false);
    auto* zone = fire->AddComponent<fc::BoxCollider>();
    zone->isTrigger = true;
    zone->setCenter({0, 3.0f, 1.5f});
    zone->setSize({7.0f, 6.0f, 5.0f});
    auto* bar = fire->AddComponent<firebar>();

    for (size_t w = 0; w < windows.size(); ++w) {
        fc::GameObject* glow = Shape(fc::PrimitiveType::Cube, "glow" + std::to_string(w), {1.0f, 0.45f, 0.1f, 1}, h,
                                     {windows[w].x, windows[w].y, kFacade + 0.05f}, {1.5f, 1.3f, 0.1f});
        if (auto* r = glow->GetComponent<fc::Renderer>()) r->material()->emission = {1.0f, 0.5f, 0.12f, 1};
    }
    fc::GameObject* column = Effect(h, "smoke_column", EffectLook::Smoke, {0, site.height + 0.5f, -3.0f});
    auto* smoke = column->GetComponent<fc::ParticleSystem>();
    smoke->startSize = 6.0f;
    smoke->endSizeScale = 3.0f;
    smoke->startLifetime = 12.0f;
    smoke->startSpeed = 4.0f;
    smoke->emissionRate = 12.0f;
    smoke->startColor = {0.08f, 0.08f, 0.08f, 0.9f};
    smoke->endColor = {0.3f, 0.3f, 0.3f, 0.0f};
    smoke->gravityModifier = -0.04f;
    smoke->spreadAngle = 10.0f;
    smoke->shapeRadius = 2.0f;
    smoke->maxParticles = 200;
    fc::GameObject* light = Child("fire_light", h, {0, 3.0f, 2.5f});
    auto* lamp = light->AddComponent<fc::Light>();
    lamp->type = fc::LightType::Point;
    lamp->color = {1.0f, 0.5f, 0.15f, 1};
    lamp->range = 24.0f;
    light->AddComponent<FireGlow>()->baseIntensity = 3.0f;

    // The strength bar, shown by the firebar while water reaches it: drawn over the site on screen.
    fc::GameObject* strength = Child("firehealth", h, {0, 0, 0});
    strength->SetActive(false);
    auto* meter = strength->AddComponent<FireMeter>();
    meter->fire = bar;
    meter->hud = links.hud;
    meter->above = {0, std::min(site.height, 7.0f), 1.0f};
    bar->firehealth = strength;
    bar->missiontext = links.missionText;
}

std::vector<fc::GameObject*> BuildCarPoints(const CityLayout& c, fc::Transform& parent) {
    std::vector<fc::GameObject*> points;
    for (const CarPoint& p : c.carPoints) {
        fc::GameObject* go = fc::GameObject::Create(Names::PointCar);
        go->transform().SetParent(&parent, false);
        go->transform().setLocalPosition(p.position + fc::Vector3(0, 0.5f, 0));
        go->transform().setLocalRotation(fc::Quaternion::LookRotation(p.heading));
        go->setLayer(MarkerLayers::CarPoints);
        auto* marker = go->AddComponent<fc::SphereCollider>();
        marker->isTrigger = true;
        marker->setRadius(1.0f);
        go->AddComponent<Point_car>();
        points.push_back(go);
    }
    for (size_t i = 0; i < c.carPoints.size(); ++i) {
        auto* links = points[i]->GetComponent<Point_car>();
        for (int n : c.carPoints[i].next) links->next.emplace_back(points[static_cast<size_t>(n)]);
    }
    return points;
}

// Pedestrian spawn points: a trigger on the pavement for the pedestrian spawner
// and the pedestrians to meet, and a marker that Point hides once the game runs.
void BuildManPoints(const CityLayout& c, fc::Transform& parent) {
    const fc::MaterialPtr look = fc::Material::Create("point_man", fc::Color{1, 0.4f, 0.8f, 1});
    for (const fc::Vector3& p : c.manSpawnPoints) {
        fc::GameObject* go = fc::CreatePrimitive(fc::PrimitiveType::Sphere, Names::PointMan, look);
        go->transform().SetParent(&parent, false);
        go->transform().setLocalPosition(p + fc::Vector3(0, 0.5f, 0));
        go->setLayer(MarkerLayers::ManPoints);
        auto* marker = go->AddComponent<fc::SphereCollider>();
        marker->isTrigger = true;
        marker->setRadius(0.5f);
        go->AddComponent<Point>();
    }
}

}  // namespace

void BuildPedestrianPoints(const CityLayout& c, fc::Transform& parent) {
    BuildManPoints(c, parent);
}

void BuildCity(const CityLayout& c, fc::GameObject& root, const LocationLinks& links) {
    fc::Transform& parent = root.transform();
    // The location's light and air; the far streets melt into the sky's horizon.
    auto* air = root.AddComponent<fc::Environment>();
    const LocationSettings& look = c.settings;
    air->sunColor = look.sunColor;
    air->sunIntensity = look.sunIntensity;
    air->sunEuler = look.sunEuler;
    air->ambient = look.ambient;
    air->fogColor = look.skyHorizon;
    air->fogStart = look.fogStart;
    air->fogEnd = look.fogEnd;
    MarkWalkable(
        Flat(*Block(parent, Names::Terrain, c.ground.center, c.ground.size, GroundMaterial(c.settings), Solid::Yes)),
        fc::NavArea::Ground);
    for (const Box& w : c.edgeWalls) MakeBox(w, "edge_wall", parent, true);
    for (const Box& r : c.roads)
        MarkWalkable(Flat(*Block(parent, Names::Road, r.center, r.size, materials::Asphalt(), Solid::Yes)),
                     fc::NavArea::Road);
    for (const Box& s : c.sidewalks)
        MarkWalkable(Flat(*Block(parent, Names::Road, s.center, s.size, materials::Pavement(), Solid::Yes)),
                     fc::NavArea::Sidewalk);
    for (const Box& m : c.laneMarks) Flat(*MakeBox(m, "lane_mark", parent, false));
    for (size_t i = 0; i < c.buildings.size(); ++i)
        DressedBuilding(c.buildings[i], static_cast<uint32_t>(i) + c.settings.seed * 7919u, parent);
    BuildStreetFurniture(PlanStreetFurniture(c), parent);
    if (c.hasLake) {
        fc::GameObject* lake = &Flat(*Block(parent, "lake", c.lake.center + fc::Vector3(0, 0.05f, 0), c.lake.size,
                                            materials::Water(), Solid::No));
        lake->AddComponent<fc::TextureScroll>()->speed = {0.012f, 0.006f};
        // The water surface: a vehicle that drives into it is lost.
        fc::GameObject* water = fc::GameObject::Create(Names::Water);
        water->transform().SetParent(&parent, false);
        water->transform().setLocalPosition(c.lake.center + fc::Vector3(0, 1.2f, 0));
        water->setLayer(fc::Layers::IgnoreRaycast);
        auto* surface = water->AddComponent<fc::BoxCollider>();
        surface->isTrigger = true;
        surface->setSize({c.lake.size.x, 2.5f, c.lake.size.z});
    }
    for (size_t i = 0; i < c.fireSites.size(); ++i) BuildFireSite(c.fireSites[i], static_cast<int>(i), parent, links);
    const std::vector<fc::GameObject*> carPoints = BuildCarPoints(c, parent);
    BuildTownLife(c, parent, carPoints);
    BuildCombatProps(PlanCombatProps(c), parent);
    BuildEnemies(PlanEnemies(c), parent, carPoints);
    const fc::Prefab pickup = WaterPickup();
    for (const fc::Vector3& p : c.waterPickups) pickup.Instantiate(p, fc::Quaternion::identity(), &parent);
    if (const fc::Prefab barrel = fc::Resources::Load(Assets::Barrel))
        for (const fc::Vector3& p : c.barrels) barrel.Instantiate(p, fc::Quaternion::identity(), &parent);

    fc::GameObject* start = fc::GameObject::Create("PlayerStart");
    start->transform().SetParent(&parent, false);
    start->transform().setLocalPosition(c.playerStart);
    start->transform().setLocalRotation(fc::Quaternion::LookRotation(c.playerHeading));
    start->AddComponent<SpawnPoint>();
}

LocationData MakeLocation(const LocationSettings& settings, const LocationLinks& links) {
    LocationData data;
    data.levelPrefab = fc::Prefab("Location_" + settings.name, [settings, links](fc::GameObject& root) {
        const CityLayout layout = GenerateCity(settings);
        BuildCity(layout, root, links);
        if (links.furnish) links.furnish(layout, root);
    });
    data.skybox = fc::Material::CreateSky("Sky_" + settings.name, settings.skyTop, settings.skyHorizon);
    return data;
}

}  // namespace firecity::content
