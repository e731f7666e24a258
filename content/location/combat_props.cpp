#include "content/location/combat_props.h"

#include <algorithm>
#include <cmath>

#include "content/prefabs/props.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "game/flow/object_names.h"

namespace firecity::content {
namespace {

// Where the props go, in metres, with why.
struct Layout {
    float flyHeight = 20.0f;      // over grass and the south street only, so below the roofs is safe; low
                                  // enough to see the markings from the street
    float waypointRadius = 8.0f;  // at 10 m/s the helicopter cannot miss it
    float fieldNear = 14.0f;      // waypoints from this far south of the south street's centre line:
                                  // the helicopter overshoots a turn by up to 10 m, never over the roofs
    float fieldFar = 42.0f;       // and no farther, inside the 60 m of grass
    int waypointCount = 7;
    float reachAboveHeight = 13.0f;     // the gun's trigger reaches this far below the flying height
    float turretOffRoad = 6.0f;         // from the road's edge onto the grass: its reach takes in the road
                                        // and few lamps or trees, each a pair the physics tests every step
    float turretAhead = 50.0f;          // the first turret, along the street ahead of the start
    float missionStripLength = 110.0f;  // ahead of the start, and
    float missionStripDepth = 20.0f;    // south of the street's centre line: the combat missions' ground
    float turretSpacing = 70.0f;        // the next, about this far on
    float signOffRoad = 0.8f;           // a hanging sign's pole, just off the road,
    float signAhead = 40.0f;            // this far ahead of the start (its pole well clear of the markers)
    float signBehind = 45.0f;           // and this far behind
    float clearOfStart = 16.0f;         // nothing stands closer to the start than this
};
constexpr Layout kLayout;

// The plan's own sequence from the seed, so the town's other plans and the game's generator are untouched.
class Sequence {
public:
    explicit Sequence(uint32_t seed) : s_(seed * 2246822519u + 0xc0ba7u) {}
    float Next() {
        s_ = s_ * 1664525u + 1013904223u;
        return static_cast<float>(s_ >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t s_;
};

}  // namespace

CombatPropsPlan PlanCombatProps(const CityLayout& c) {
    CombatPropsPlan plan;
    Sequence rnd(c.settings.seed);
    const float street = c.StreetZ(0);  // the south street, which the start lies on
    const float roadEdge = street - c.roadWidth * 0.5f;
    const float x0 = c.min.x, x1 = c.max.x;
    const float h = kLayout.flyHeight;
    // The waypoints: spread along the town's width in slices, each at a random depth into the field.
    for (int n = 0; n < kLayout.waypointCount; ++n) {
        const float f = (static_cast<float>(n) + rnd.Range(0.2f, 0.8f)) / static_cast<float>(kLayout.waypointCount);
        const float z = street - rnd.Range(kLayout.fieldNear, kLayout.fieldFar);
        plan.waypoints.push_back({x0 + (x1 - x0) * f, h, z});
    }
    // It starts over the field opposite the start, in sight of a player stepping out.
    plan.helicopterStart = {c.playerStart.x, h, street - kLayout.fieldNear - 4.0f};
    plan.gunReach = h + kLayout.reachAboveHeight;

    // Three turrets on the field: one beyond the combat missions' markers, one behind the start, one
    // far ahead. The strip in front of the start, where the markers, the van and its bay stand and the
    // van is driven, stays clear.
    const float turretZ = roadEdge - kLayout.turretOffRoad;
    const float sx = c.playerStart.x;
    const fc::Vector3 spots[3] = {
        {sx + kLayout.turretAhead, 0.0f, street - kLayout.missionStripDepth - rnd.Range(2.0f, 6.0f)},
        {sx - kLayout.turretSpacing * rnd.Range(0.8f, 1.1f), 0.0f, turretZ},
        {sx + kLayout.missionStripLength + kLayout.turretSpacing * rnd.Range(0.3f, 0.6f), 0.0f, turretZ},
    };
    for (const fc::Vector3& spot : spots)
        if (spot.x > x0 && spot.x < x1) plan.turrets.push_back({spot, 0.0f});

    // Spinning signs deeper in the field, one by each turret.
    for (size_t k = 0; k < plan.turrets.size(); ++k) {
        const fc::Vector3 t = plan.turrets[k].position;
        plan.spinningSigns.push_back({{t.x + rnd.Range(-12.0f, 12.0f), 0.0f, t.z - rnd.Range(8.0f, 14.0f)}, 0});
    }

    // Hanging signs over the south street's near lane, one on either side of the start: the fire engine
    // setting off knocks the one ahead down.
    const float signZ = roadEdge - kLayout.signOffRoad;
    for (const float x : {sx + kLayout.signAhead, sx - kLayout.signBehind})
        if (x > x0 && x < x1) plan.hangingSigns.push_back({{x, 0.0f, signZ}, 0.0f});
    // Nothing right on top of the start, where the player steps out.
    const auto clear = [&](const PropPlace& p) {
        return fc::Vector3::Distance({p.position.x, 0, p.position.z}, {c.playerStart.x, 0, c.playerStart.z}) >=
               kLayout.clearOfStart;
    };
    for (auto* list : {&plan.turrets, &plan.spinningSigns, &plan.hangingSigns})
        list->erase(std::remove_if(list->begin(), list->end(), [&](const PropPlace& p) { return !clear(p); }),
                    list->end());
    return plan;
}

void BuildCombatProps(const CombatPropsPlan& plan, fc::Transform& parent) {
    for (const fc::Vector3& p : plan.waypoints) {
        fc::GameObject* wp = fc::GameObject::Create("wp");
        wp->setTag(Tags::WP);
        wp->setLayer(fc::Layers::IgnoreRaycast);
        wp->transform().SetParent(&parent, false);
        wp->transform().setLocalPosition(p);
        auto* sphere = wp->AddComponent<fc::SphereCollider>();
        sphere->isTrigger = true;
        sphere->setRadius(kLayout.waypointRadius);
    }
    const auto place = [&parent](const char* asset, const PropPlace& p) -> fc::GameObject* {
        const fc::Prefab prefab = fc::Resources::Load(asset);
        if (!prefab) return nullptr;
        return prefab.Instantiate(p.position, fc::Quaternion::Euler(0, p.yaw, 0), &parent);
    };
    if (!plan.waypoints.empty())
        if (fc::GameObject* heli = place(Assets::Helicopter, {plan.helicopterStart, 0}))
            SetHelicopterReach(*heli, plan.gunReach);
    for (const PropPlace& p : plan.turrets) place(Assets::Turret, p);
    for (const PropPlace& p : plan.spinningSigns) place(Assets::SpinningSign, p);
    for (const PropPlace& p : plan.hangingSigns) place(Assets::HangingSign, p);
}

}  // namespace firecity::content
