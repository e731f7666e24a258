#include "app/autopilot/fire_play.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "app/autopilot/menu_play.h"
#include "content/names.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/kits/car_controller.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "game/firetruck/control.h"
#include "game/firetruck/move_player.h"

namespace firecity::app {
namespace {

constexpr int kJoystickFinger = 0;
constexpr int kWaterFinger = 1;
constexpr float kCruise = 60.0f;  // km/h, at most: the engine's own top speed caps it
constexpr float kHoldThrottle = 0.2f;
constexpr float kTurning = 20.0f;
constexpr float kReach = 10.0f;  // m from a fire the jet reaches it comfortably
// A lane this much farther from a fire than the nearest (across the street) is a place to park too;
// each metre farther counts as kFarSideCost metres more of driving.
constexpr float kOtherSide = 6.0f;
constexpr float kFarSideCost = 3.0f;
// Traffic: a car nearer than this ahead, and within a lane's half width of the
// engine's line, is in the way.
constexpr float kTrafficAhead = 18.0f;
constexpr float kTrafficLane = 2.4f;
constexpr float kSameWay = 0.7f;        // cosine: a car within about 45 degrees of our heading goes our way
constexpr int kQueueFrames = 600;       // a queue that has not moved in 10 s is not waiting for a light
constexpr float kPassing = 28.0f;       // km/h while passing
constexpr float kNoPassing = 24.0f;     // m before the end of a lane: no passing into the crossing
constexpr float kQueueGap = 7.0f;       // m to the car ahead, centre to centre, when queueing
constexpr float kCautionAhead = 12.0f;  // a car this close ahead and this far to a side: slow down
constexpr float kCautionWidth = 4.5f;
constexpr float kStanding = 0.5f;      // m/s: a traffic car slower than this stands
constexpr float kSprayWithin = 12.0f;  // degrees off the aim the water is on
// Closing on the parking spot: km/h at the spot and per metre short of it (the brakes stop it in a
// couple of metres from there).
constexpr float kParkCrawl = 6.0f;
constexpr float kParkSlowing = 2.0f;
// A parking spot on the engine's own line a little behind it is reached backing up, as a player
// would, rather than round the block: each metre backed counts as kBackingCost metres driven.
constexpr float kBackingReach = 45.0f;
constexpr float kBackingSide = 3.0f;  // m off the engine's line, at most
constexpr float kBackingCost = 2.5f;
constexpr float kBackingSpeed = 14.0f;  // km/h
constexpr float kPursuit = 10.0f;       // m ahead along the lane's line that it steers for
constexpr float kPursuitOff = 8.0f;     // m off the line beyond which it heads for the lane's end itself
constexpr int kNoProgressFrames = 360;  // 6 s without getting a metre nearer the next point
// Looking ahead for something solid in the way: as far as the engine drives in kLookSeconds, within
// [kLookMin, kLookMax]; when the way is not clear it tries headings kSwerveStep apart, up to
// kSwerveSteps to either side, and drives the first clear one. Nothing clear: it slows to stop
// kStopShort before the nearest, and after kBlockedFrames standing there it backs off.
constexpr float kNose = 3.6f;  // m from the engine's middle to just past its bumper
constexpr float kBumper = 1.0f;
constexpr float kHalfWidth = 1.3f;
constexpr float kSweepRadius = 0.6f;  // at bumper height its foot clears a kerb, its top the bonnet
constexpr float kLookSeconds = 1.6f;
constexpr float kLookMin = 7.0f;
constexpr float kLookMax = 22.0f;
constexpr float kSwerveStep = 9.0f;  // degrees
constexpr int kSwerveSteps = 5;
constexpr float kStopShort = 2.0f;
constexpr int kBlockedFrames = 90;
constexpr int kBlockedByCarFrames = 480;
// Cross traffic: cars within kCrossLook ahead and kCrossWide to a side, heading across our way.
constexpr float kCrossLook = 30.0f;
constexpr float kCrossWide = 16.0f;
constexpr float kCarHalf = 2.5f;      // m, half a traffic car's length
constexpr float kCrossMargin = 1.0f;  // s
constexpr float kCrossGap = 3.0f;     // m kept from its line when stopping for it
// The carriageway's surface is at height 0 and the kerbs stand 0.15 m: a ray at kKerbRay meets a
// kerb; the engine is on the carriageway while its foot is below kOnRoad.
constexpr float kKerbRay = 0.07f;
constexpr float kOnRoad = 0.1f;
// Backing off: up to kBackOff frames (stopping short of what is behind), then kLetBy frames
// standing, for what it backed off from (a car waiting for it to clear its way) to go by.
constexpr int kBackOff = 150;
constexpr int kLetBy = 45;

// The nearest traffic car in the engine's lane ahead: how far, and whether it goes the same way.
struct Blocker {
    float distance = std::numeric_limits<float>::max();
    bool sameWay = true;
};
Blocker TrafficAhead(const fc::Transform& t) {
    Blocker nearest;
    for (const fc::GameObject* car : fc::GameObject::FindGameObjectsWithTag(Tags::tagcar)) {
        const fc::Vector3 local = t.InverseTransformPoint(car->transform().position());
        if (local.z > 0.0f && local.z < std::min(kTrafficAhead, nearest.distance) && std::fabs(local.x) < kTrafficLane)
            nearest = {local.z, fc::Vector3::Dot(t.forward(), car->transform().forward()) > kSameWay};
    }
    return nearest;
}

// How far the engine can drive on a heading (degrees about the vertical, in the world) before its
// nose meets something solid: a car, a building, a post, a walker. A ray from the middle of the nose
// and two balls across its width, at bumper height; what is farther than range counts as range.
// Whether what stands nearest is a traffic car (it may drive on, or slip past).
bool IsTrafficCar(const fc::RaycastHit& hit) {
    const fc::Transform* parent = hit.gameObject->transform().parent();
    return parent != nullptr && parent->gameObject().CompareTag(Tags::tagcar);
}

float ClearAhead(const fc::Transform& t, float heading, float range, bool* car = nullptr,
                 FirePlay::Sweeps* sweeps = nullptr) {
    const fc::Vector3 way = fc::Quaternion::Euler(0, heading, 0) * fc::Vector3::forward();
    const fc::Vector3 nose = t.position() + t.forward() * kNose + fc::Vector3(0, kBumper, 0);
    const fc::LookOnly lookOnly;
    float clear = range;
    auto found = [&](float distance, bool isCar) {
        if (distance >= clear) return;
        clear = distance;
        if (car != nullptr) *car = isCar;
    };
    fc::RaycastHit hit;
    if (sweeps == nullptr) {
        // A quick look: rays from the nose's corners and middle.
        for (const float side : {-kHalfWidth, 0.0f, kHalfWidth})
            if (fc::Physics::Raycast(nose + t.right() * side, way, hit, clear, fc::Physics::DefaultRaycastLayers,
                                     fc::QueryTriggerInteraction::Ignore))
                found(hit.distance, IsTrafficCar(hit));
        return clear;
    }
    if (fc::Physics::Raycast(nose, way, hit, clear, fc::Physics::DefaultRaycastLayers,
                             fc::QueryTriggerInteraction::Ignore))
        found(hit.distance, IsTrafficCar(hit));
    // Two balls the engine's width between them, swept from just past the bumper: a post or a tree
    // trunk slips between rays, not past these.
    const int side = sweeps->next;
    sweeps->next = 1 - side;
    const fc::Vector3 from = nose + t.forward() * kSweepRadius + t.right() * (side == 0 ? -kSweepRadius : kSweepRadius);
    sweeps->clear[side] = std::numeric_limits<float>::max();
    sweeps->at[side] = t.position();
    if (fc::Physics::SphereCast(from, kSweepRadius, way, hit, range, fc::Physics::DefaultRaycastLayers,
                                fc::QueryTriggerInteraction::Ignore)) {
        sweeps->clear[side] = std::max(0.0f, fc::Vector3::Dot(hit.point - nose, way));
        sweeps->car[side] = IsTrafficCar(hit);
    }
    for (int k = 0; k < 2; ++k) {
        const float driven = fc::Vector2::Distance(RouteGraph::Flat(t.position()), RouteGraph::Flat(sweeps->at[k]));
        if (sweeps->clear[k] < std::numeric_limits<float>::max())
            found(std::max(0.0f, sweeps->clear[k] - driven), sweeps->car[k]);
    }
    return clear;
}

// The same for the kerbs of the sidewalks, low walls a solid ray passes over: how far the engine
// keeps to the carriageway on a heading. Up on a sidewalk already, nothing is in the way of that.
float RoadAhead(const fc::Transform& t, float heading, float range) {
    if (t.position().y > kOnRoad) return range;
    const fc::Vector3 way = fc::Quaternion::Euler(0, heading, 0) * fc::Vector3::forward();
    fc::Vector3 nose = t.position() + t.forward() * kNose;
    nose.y = kKerbRay;
    const fc::LookOnly lookOnly;
    float clear = range;
    for (const float side : {-kHalfWidth, kHalfWidth}) {
        fc::RaycastHit hit;
        if (fc::Physics::Raycast(nose + t.right() * side, way, hit, clear, fc::Physics::DefaultRaycastLayers,
                                 fc::QueryTriggerInteraction::Ignore))
            clear = hit.distance;
    }
    return clear;
}

// How far the engine can back before its tail meets something solid, up to range.
float ClearBehind(const fc::Transform& t, float range) {
    const fc::Vector3 tail = t.position() - t.forward() * kNose + fc::Vector3(0, kBumper, 0);
    const fc::LookOnly lookOnly;
    float clear = range;
    for (const float side : {-kHalfWidth, 0.0f, kHalfWidth}) {
        fc::RaycastHit hit;
        if (fc::Physics::Raycast(tail + t.right() * side, -t.forward(), hit, clear, fc::Physics::DefaultRaycastLayers,
                                 fc::QueryTriggerInteraction::Ignore))
            clear = hit.distance;
    }
    return clear;
}

// The nearest traffic car on the move in a wider box just ahead (crossing our way at a junction, say),
// or a large number. One standing still is only in the way if the look ahead meets it: waiting for
// it to move, when it waits for us, gets neither anywhere.
float TrafficClose(const fc::Transform& t) {
    float nearest = std::numeric_limits<float>::max();
    for (const fc::GameObject* car : fc::GameObject::FindGameObjectsWithTag(Tags::tagcar)) {
        const auto* agent = car->GetComponent<fc::NavMeshAgent>();
        if (agent != nullptr && (agent->isStopped() || agent->velocity().sqrMagnitude() < kStanding * kStanding))
            continue;
        const fc::Vector3 local = t.InverseTransformPoint(car->transform().position());
        // One beside our lane going along it (waiting at a light, coming the other way) is not in the way.
        const bool alongside = std::fabs(local.x) > kTrafficLane &&
                               std::fabs(fc::Vector3::Dot(t.forward(), car->transform().forward())) > 0.8f;
        if (local.z > 0.0f && local.z < kCautionAhead && std::fabs(local.x) < kCautionWidth && !alongside)
            nearest = std::min(nearest, local.z);
    }
    return nearest;
}

// A car driving across our way ahead (through a crossing, pulling out) that reaches our line before
// we would pass: how far ahead it crosses, or a large number. We pass a crossing point in
// kCrossMargin seconds either side of the car.
float CrossingTraffic(const fc::Transform& t, float speedMs) {
    float nearest = std::numeric_limits<float>::max();
    for (const fc::GameObject* car : fc::GameObject::FindGameObjectsWithTag(Tags::tagcar)) {
        const auto* agent = car->GetComponent<fc::NavMeshAgent>();
        if (agent == nullptr || agent->isStopped()) continue;
        const fc::Vector3 local = t.InverseTransformPoint(car->transform().position());
        const fc::Vector3 velocity = t.InverseTransformDirection(agent->velocity());
        if (local.z < -2.0f || local.z > kCrossLook || std::fabs(local.x) > kCrossWide) continue;
        // Coming toward our line from a side, not along our way.
        if (local.x * velocity.x >= 0.0f || std::fabs(velocity.x) < 1.0f) continue;
        const float carThere = std::max(0.0f, std::fabs(local.x) - kCarHalf) / std::fabs(velocity.x);
        const float carGone = (std::fabs(local.x) + kCarHalf + 2.0f * kHalfWidth) / std::fabs(velocity.x);
        const float weThere = std::max(0.0f, local.z - kNose - kCarHalf) / std::max(speedMs, 0.5f);
        if (weThere < carGone + kCrossMargin && weThere + kCrossMargin > carThere)
            nearest = std::min(nearest, std::max(0.0f, local.z));
    }
    return nearest;
}

fc::Vector2 Flat(fc::Vector3 v) {
    return RouteGraph::Flat(v);
}

bool Shown(const fc::Ref<fc::GameObject>& go) {
    return Hands::Shown(go);
}

}  // namespace

bool FirePlay::Fits() {
    return fc::World::Get().FindObjectOfType<Control>() != nullptr;
}

void FirePlay::Start() {
    control_ = fc::FindObjectOfType<Control>();
    // The lane network, as the spawn points of the city lay it out.
    lanes_ = RouteGraph::FromScene();
    Share(combat_);
    combat_.Start();
    Share(missions_);
    missions_.combat = &combat_;
    missions_.Start();
}

bool FirePlay::HandlePanels(Control& control) {
    // The combat side's weapon shop opens (paused) from the third start of a level on: close and play.
    if (hands().ClickIfShown(Names::CloseShopButton)) {
        hands().Wait(4);
        return true;
    }
    for (size_t i = 1; i < control.Tutotial.size(); ++i) {
        if (!Shown(control.Tutotial[i])) continue;
        if (fc::GameObject* ok = Hands::Child(*control.Tutotial[i], Names::OkButton)) hands().Click(*ok);
        return true;
    }
    if (Shown(control.WinMenu)) {
        if (control.lvlprogressStatus != lastWinReported_) {
            lastWinReported_ = control.lvlprogressStatus;
            Say("autopilot: mission " + std::to_string(control.lvlprogressStatus) + " won, score " +
                std::to_string(control.score));
        }
        if (fc::GameObject* play = Hands::Child(*control.WinMenu, Names::PlayButton)) hands().Click(*play);
        hands().Wait(4);
        if (MenuTrip::LeaveAfterWin()) {
            leaving_ = true;
            Say("autopilot: back to the menu with $" + std::to_string(control.score));
        }
        phase_ = Phase::Drive;
        fire_.reset();
        return true;
    }
    if (Shown(control.end_menu)) {
        if (!gameOverReported_) {
            gameOverReported_ = true;
            Say("autopilot: game over in mission " + std::to_string(control.lvlcount) + ", replaying");
        }
        if (fc::GameObject* replay = Hands::Child(*control.end_menu, Names::ReplayButton)) hands().Click(*replay);
        hands().Wait(4);
        return true;
    }
    if (leaving_) {
        // Out through the pause panel's EXIT, as a player leaves.
        if (Shown(control.pause_menu)) {
            if (fc::GameObject* exit = Hands::Child(*control.pause_menu, Names::ExitButton)) hands().Click(*exit);
        } else {
            hands().ClickIfShown(Names::PauseButton);
        }
        hands().Wait(10);
        return true;
    }
    if (Shown(control.pause_menu)) {
        if (fc::GameObject* play = Hands::Child(*control.pause_menu, Names::PlayButton)) hands().Click(*play);
        hands().Wait(4);
        return true;
    }
    return false;
}

fc::GameObject* FirePlay::TargetFire(const Control& control) const {
    const fc::Vector3 here = control.car_transform->position();
    fc::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& fire : control.fires) {
        if (!Shown(fire)) continue;
        const float d = fc::Vector3::Distance(fire->transform().position(), here);
        if (d < bestDistance) {
            bestDistance = d;
            best = fire.get();
        }
    }
    return best;
}

void FirePlay::PlanRoute(const Control& control) {
    route_.clear();
    routeIndex_ = 0;
    backing_ = false;
    backedFrames_ = 0;
    if ((!fire_ && !errand_) || lanes_.empty()) return;
    // An errand for the combat missions goes before the fires.
    const fc::Vector3 goal = errand_ ? *errand_ : fire_->transform().position();
    const fc::Transform& car = *control.car_transform;
    const fc::Vector2 here = Flat(car.position());
    const fc::Vector2 ahead = Flat(car.forward()).normalized();
    const fc::Vector2 site = Flat(goal);
    // Parked within reach of the jet already: stop here rather than go round the block.
    if (fc::Vector2::Distance(here, site) < kReach) {
        route_.push_back(car.position());
        return;
    }

    // The lanes passing near the fire, on either side of its street, and the spot on each to park:
    // the one the shortest drive reaches (a person stops on the near side of the street, not after
    // a loop round the block to the side the fire is on).
    const std::optional<RouteGraph::Lane> nearest = lanes_.NearestLane(goal);
    if (!nearest) return;
    std::vector<RouteGraph::Lane> candidates = lanes_.LanesNear(goal, std::min(nearest->distance + kOtherSide, kReach));
    if (candidates.empty()) candidates.push_back(*nearest);
    const int start = lanes_.NodeAhead(car.position(), car.forward());
    float bestCost = std::numeric_limits<float>::max();
    for (const RouteGraph::Lane& lane : candidates) {
        const fc::Vector3 a = lanes_.node(lane.from).position;
        const fc::Vector3 b = lanes_.node(lane.to).position;
        const float length = fc::Vector3::Distance(a, b);
        const float spotAlong =
            fc::Mathf::Clamp(lane.along * length, std::min(6.0f, length), std::max(0.0f, length - 6.0f));
        const fc::Vector3 spot = a + (b - a).normalized() * spotAlong;
        // Just behind on the engine's own line: backing up there.
        if (const fc::Vector3 back = car.InverseTransformPoint(spot);
            !noBacking_ && back.z < -2.0f && back.z > -kBackingReach && std::fabs(back.x) < kBackingSide) {
            const float cost = -back.z * kBackingCost;
            if (cost < bestCost) {
                bestCost = cost;
                parkSpot_ = spot;
                route_ = {spot};
                backing_ = true;
            }
            continue;
        }
        // Already on that lane, before the spot: straight there.
        float t = 0;
        const fc::Vector2 fa = Flat(a), fb = Flat(b);
        if (RouteGraph::SegmentDistance(here, fa, fb, t) < 3.0f &&
            fc::Vector2::Dot(ahead, (fb - fa).normalized()) > 0.8f && t * length < spotAlong - 2.0f) {
            const float cost = spotAlong - t * length;
            if (cost < bestCost) {
                bestCost = cost;
                parkSpot_ = spot;
                backing_ = false;
                route_ = {spot};
            }
            continue;
        }
        // Otherwise the nearest lane point ahead, then the shortest way along the lanes.
        std::vector<int> way = lanes_.ShortestPath(start, lane.from);
        if (way.empty()) way = {lane.from};  // no way found: head for the lane itself
        const float cost = fc::Vector2::Distance(here, Flat(lanes_.node(way.front()).position)) + lanes_.Length(way) +
                           spotAlong + (lane.distance - nearest->distance) * kFarSideCost;
        if (cost < bestCost) {
            bestCost = cost;
            parkSpot_ = spot;
            backing_ = false;
            route_.clear();
            for (int i : way) route_.push_back(lanes_.node(i).position);
            route_.push_back(spot);
        }
    }
}

void FirePlay::Drive(Control& control) {
    fc::CarController* car = control.carcontroll.get();
    if (car == nullptr || route_.empty()) {
        hands().StopDriving();
        return;
    }
    const fc::Transform& t = *control.car_transform;
    if (backing_) {
        Back(*car, t);
        return;
    }
    const bool last = routeIndex_ + 1 >= route_.size();
    fc::Vector3 target = route_[routeIndex_];
    const float distance = fc::Vector2::Distance(Flat(t.position()), Flat(target));
    const fc::Vector3 local = t.InverseTransformPoint(target);
    if (!last && (distance < 5.0f || local.z < 0.0f)) {
        ++routeIndex_;
        return;
    }
    if (last && (distance < 1.5f || (local.z < 0.5f && distance < 6.0f))) {
        phase_ = Phase::Park;
        return;
    }
    const Blocker blocker = TrafficAhead(t);
    const bool nearCrossing = distance < kNoPassing;
    const bool inQueue = blocker.sameWay && nearCrossing && blocker.distance < kTrafficAhead;
    queueFrames_ = inQueue && car->speed() < 1.0f ? queueFrames_ + 1 : inQueue ? queueFrames_ : 0;
    const bool queueing = inQueue && queueFrames_ < kQueueFrames;
    const float speed = car->speed();
    // Along a lane it steers for a point a little ahead on the lane's own line, not straight for its
    // far end: knocked or swerved off the line, it comes back to it rather than running on along
    // the kerb.
    fc::Vector3 steerAt = target;
    if (routeIndex_ > 0 && distance > kPursuit) {
        const fc::Vector2 a = Flat(route_[routeIndex_ - 1]), b = Flat(target);
        float along = 0;
        if (RouteGraph::SegmentDistance(Flat(t.position()), a, b, along) < kPursuitOff) {
            const float length = fc::Vector2::Distance(a, b);
            const float ahead = std::min(length, along * length + kPursuit);
            const fc::Vector2 p = a + (b - a).normalized() * ahead;
            steerAt = {p.x, target.y, p.y};
        }
    }
    const fc::Vector3 steerLocal = t.InverseTransformPoint(steerAt);
    float angle = std::atan2(steerLocal.x, steerLocal.z) * fc::Mathf::Rad2Deg;
    // Something solid in the way (a car, a corner knocked into): the nearest heading round it. A car
    // going our way is passed on its left, one coming at us let by on our right; only along the lane,
    // never into a crossing, where the queue waits for its light and so do we.
    const float look = std::min(fc::Mathf::Clamp(speed / 3.6f * kLookSeconds, kLookMin, kLookMax), distance + 2.0f);
    const float heading = t.eulerAngles().y;
    bool carInTheWay = false;
    float clear = ClearAhead(t, heading + angle, look, &carInTheWay, &sweeps_);
    bool swerving = false;
    if (!queueing && clear < look) {
        const float first = blocker.distance < kTrafficAhead && !blocker.sameWay ? 1.0f : -1.0f;
        float best = angle;
        for (int k = 1; k <= kSwerveSteps && !swerving; ++k) {
            for (const float side : {first, -first}) {
                const float a = angle + side * kSwerveStep * static_cast<float>(k);
                // A way round keeps to the carriageway: up a kerb lie trees, posts and walkers.
                const float c = std::min(ClearAhead(t, heading + a, look), RoadAhead(t, heading + a, look));
                if (c > clear + 0.01f) {
                    best = a;
                    clear = c;
                }
                if (c >= look) {
                    swerving = true;
                    break;
                }
            }
        }
        angle = best;
    }
    // On the straight it drives at the engine's top speed, as a player with the throttle down does.
    const float cruise = std::min(kCruise, car->maxspeed - 1.0f);
    float wanted = std::fabs(angle) > 20.0f ? kTurning : cruise;
    if (swerving) wanted = std::min(wanted, kPassing);
    // Nothing clear: close up to stop short of what is nearest.
    if (clear < look) wanted = std::min(wanted, std::max(0.0f, (clear - kStopShort) * 2.5f));
    // Anything close ahead, crossing at a junction or pulling out: slow to let it by.
    if (!swerving) wanted = std::min(wanted, std::max(3.0f, (TrafficClose(t) - 5.0f) * 2.5f));
    // A car about to drive across our way: slow to let it by, to a stop short of where it crosses.
    if (const float across = CrossingTraffic(t, speed / 3.6f); across < kCrossLook)
        wanted = std::min(wanted, std::max(0.0f, (across - kNose - kCrossGap) * 2.0f));
    // Queueing: close up behind the car ahead and stop a few metres short of it.
    if (queueing) wanted = std::min(wanted, std::max(0.0f, (blocker.distance - kQueueGap) * 3.0f));
    // Standing before something that does not clear: back off and look again.
    blockedFrames_ = !queueing && clear < look && wanted < 1.0f && speed < 1.0f ? blockedFrames_ + 1 : 0;
    if (last) wanted = std::min(wanted, kParkCrawl + distance * kParkSlowing);
    // Slow down for the turn at the end of this lane.
    if (!last && distance < 20.0f) {
        const fc::Vector3 after = t.InverseTransformPoint(route_[routeIndex_ + 1]);
        if (std::fabs(std::atan2(after.x, after.z) * fc::Mathf::Rad2Deg) > 30.0f) wanted = std::min(wanted, kTurning);
    }
    float throttle = 0, brake = 0;
    if (speed < wanted - 1.5f) {
        throttle = fc::Mathf::Clamp((wanted - speed) / 6.0f, 0.3f, 1.0f);
    } else if (speed > wanted + 3.0f) {
        brake = fc::Mathf::Clamp((speed - wanted) / 10.0f, 0.2f, 1.0f);
    } else if (speed < wanted) {
        throttle = kHoldThrottle;  // off the throttle the engine brakes; a touch keeps the speed
    }
    if (queueing && wanted < 1.0f) {
        // Waiting in the queue is not being stuck.
        throttle = 0;
        brake = 1;
        noProgressFrames_ = 0;
    }
    // Stuck against something, or shunting to and fro without getting nearer
    // (knocked against a corner by a car): back off, then try again.
    if (routeIndex_ != progressIndex_ || distance < bestDistance_ - 1.0f) {
        progressIndex_ = routeIndex_;
        bestDistance_ = distance;
        noProgressFrames_ = 0;
    } else if (stuckFrames_ >= 0) {
        ++noProgressFrames_;
    }
    if (stuckFrames_ >= 0) stuckFrames_ = speed < 1.0f && throttle > 0 ? stuckFrames_ + 1 : 0;
    // Before a car it waits longer: one waiting for us to clear its way slips past after a while.
    if (blockedFrames_ > (carInTheWay ? kBlockedByCarFrames : kBlockedFrames) && stuckFrames_ >= 0) {
        blockedFrames_ = 0;
        stuckFrames_ = -(kBackOff + kLetBy);
    }
    if (noProgressFrames_ > kNoProgressFrames) {
        // Back off and try the same way again: a new plan from a heading knocked askew goes the long way round.
        noProgressFrames_ = 0;
        bestDistance_ = std::numeric_limits<float>::max();
        stuckFrames_ = -(kBackOff + kLetBy);
    }
    if (stuckFrames_ > 240) {
        stuckFrames_ = -(kBackOff + kLetBy);
        PlanRoute(control);
    }
    if (stuckFrames_ < 0) {
        ++stuckFrames_;
        if (stuckFrames_ < -kLetBy && ClearBehind(t, 2.0f) >= 2.0f) {
            hands().Axis("Vertical", -1);
            hands().Axis("Horizontal", angle > 0 ? -1.0f : 1.0f);
            hands().Axis("Brake", 0);
        } else {
            if (stuckFrames_ < -kLetBy) stuckFrames_ = -kLetBy;
            hands().Axis("Vertical", 0);
            hands().Axis("Horizontal", 0);
            hands().Axis("Brake", 1);
        }
        return;
    }
    hands().Axis("Vertical", throttle);
    hands().Axis("Brake", brake);
    hands().Axis("Horizontal", fc::Mathf::Clamp(angle / 30.0f, -1.0f, 1.0f));
}

void FirePlay::Back(const fc::CarController& car, const fc::Transform& t) {
    const fc::Vector3 spot = route_.back();
    const fc::Vector3 local = t.InverseTransformPoint(spot);
    const float distance = fc::Vector2::Distance(Flat(t.position()), Flat(spot));
    if (distance < 1.5f || local.z > 0.5f) {
        phase_ = Phase::Park;
        return;
    }
    const float speed = car.speed();
    // Something behind that does not clear: the way forward instead, round the block.
    const bool blocked = ClearBehind(t, 3.0f) < 2.0f;
    backedFrames_ = blocked && speed < 1.0f ? backedFrames_ + 1 : 0;
    if (backedFrames_ > kBlockedFrames) {
        noBacking_ = true;
        PlanRoute(*control_);
        return;
    }
    const float wanted = blocked ? 0.0f : std::min(kBackingSpeed, kParkCrawl + distance * kParkSlowing);
    // Backing, the tail goes the way the wheels are turned.
    const float angle = std::atan2(local.x, -local.z) * fc::Mathf::Rad2Deg;
    float throttle = 0, brake = 0;
    if (speed < wanted - 1.5f)
        throttle = fc::Mathf::Clamp((wanted - speed) / 6.0f, 0.3f, 1.0f);
    else if (speed > wanted + 3.0f || wanted <= 0.0f)
        brake = 1.0f;
    hands().Axis("Vertical", -throttle);
    hands().Axis("Brake", brake);
    hands().Axis("Horizontal", fc::Mathf::Clamp(angle / 30.0f, -1.0f, 1.0f));
}

void FirePlay::RunErrand(Control& control, fc::Vector3 point, bool atWheel) {
    if (!atWheel) {
        // On foot by a fire: back in first.
        if (FingersDown()) {
            LiftFingers();
            return;
        }
        if (control.move_btn) hands().Click(*control.move_btn);
        hands().Wait(4);
        return;
    }
    if (!errand_) {
        errand_ = point;
        phase_ = Phase::Drive;
        PlanRoute(control);
    }
    if (phase_ == Phase::Drive) {
        Drive(control);
        return;
    }
    hands().Axis("Vertical", 0);
    hands().Axis("Horizontal", 0);
    hands().Axis("Brake", 1);
    if (control.carcontroll && control.carcontroll->speed() >= 0.8f) return;
    hands().StopDriving();
    errand_.reset();
    route_.clear();
    fire_.reset();
    phase_ = Phase::Drive;
    missions_.Arrived();
}

void FirePlay::ReportPenalties(const Control& control) {
    if (lastScore_ >= 0 && control.score < lastScore_)
        Say("autopilot: penalty " + std::to_string(control.score - lastScore_) + ", score " +
            std::to_string(control.score));
    lastScore_ = control.score;
}

void FirePlay::SetFingers(bool joystick, fc::Vector2 offset, bool water) {
    fc::GameObject* button =
        water || hands().IsDown(kWaterFinger) ? hands().Cached(waterButton_, Names::WaterButton) : nullptr;
    const fc::Vector2 stick = hands().IsDown(kJoystickFinger) ? joystickStart_ + offset : joystickStart_;
    hands().Touch({{kJoystickFinger, joystick, stick, true},
                   {kWaterFinger, water, button != nullptr ? Hands::ScreenCentre(*button) : fc::Vector2{}, false}});
}

bool FirePlay::FingersDown() const {
    return hands().AnyDown();
}

void FirePlay::LiftFingers() {
    if (FingersDown()) {
        SetFingers(false, {}, false);
        hands().Wait(2);
    } else {
        fc::Input::SetTouches({});
    }
}

void FirePlay::Aim(Control& control) {
    Move_player* jet = control.move_Player.get();
    if (jet == nullptr || !fire_) return;
    const fc::Transform& nozzle = jet->transform();
    const fc::Vector3 site = fire_->transform().position();
    const fc::Vector3 facing =
        fire_->transform().parent() != nullptr ? fire_->transform().parent()->forward() : fc::Vector3::forward();
    const fc::Vector3 aimPoint = site + facing * 1.0f + fc::Vector3(0, 2.0f, 0);
    const fc::Vector3 to = aimPoint - nozzle.position();
    const float horizontal = fc::Vector2(to.x, to.z).magnitude();
    const float wantedYaw = std::atan2(to.x, to.z) * fc::Mathf::Rad2Deg;
    const float wantedPitch = fc::Mathf::Clamp(std::atan2(-to.y, horizontal) * fc::Mathf::Rad2Deg, 17.0f, 36.0f);
    const fc::Vector3 euler = nozzle.eulerAngles();
    const float yawError = fc::Mathf::DeltaAngle(euler.y, wantedYaw);
    const float pitchError = wantedPitch - (euler.x > 180.0f ? euler.x - 360.0f : euler.x);
    if (fc::GameObject* knob = hands().Cached(knob_, Names::JoystickKnob);
        knob != nullptr && !hands().IsDown(kJoystickFinger))
        joystickStart_ = Hands::ScreenCentre(*knob);
    const fc::Vector2 offset{fc::Mathf::Clamp(yawError * 3.0f, -90.0f, 90.0f),
                             fc::Mathf::Clamp(pitchError * 3.0f, -90.0f, 90.0f)};
    const bool onTarget = std::fabs(yawError) < 4.0f && std::fabs(pitchError) < 6.0f;
    if (phase_ == Phase::Aim && onTarget) phase_ = Phase::Spray;
    // The water goes on while the nozzle still swings in: the jet is wide, the clock runs.
    const bool spray = std::fabs(yawError) < kSprayWithin && std::fabs(pitchError) < kSprayWithin;
    SetFingers(true, offset, spray && control.waterbarcurrent > 0);
}

void FirePlay::Update() {
    Control* control = control_.get();
    if (control == nullptr) {
        control_ = fc::FindObjectOfType<Control>();
        return;
    }
    if (!control->car_transform) return;
    combat_.Update();
    if (combat_.busy()) {
        hands().StopDriving();
        return;
    }
    if (hands().Waiting()) return;
    const bool atWheel = Shown(control->by_auto_btn);
    if (std::getenv("FC_AUTOPILOT_TRACE") != nullptr && fc::Time::frameCount() % 60 == 0) {
        const fc::Vector3 p = control->car_transform->position();
        Say("trace phase " + std::to_string(static_cast<int>(phase_)) + " pos " + std::to_string(p.x) + "," +
            std::to_string(p.z) + " speed " +
            std::to_string(control->carcontroll ? control->carcontroll->speed() : -1) + " route " +
            std::to_string(routeIndex_) + "/" + std::to_string(route_.size()) + " water " +
            std::to_string(control->waterbarcurrent) +
            (fire_ ? " fire " + fire_->name() + " " + std::to_string(fire_->transform().position().x) + "," +
                         std::to_string(fire_->transform().position().z)
                   : std::string(" no fire")));
    }
    ReportPenalties(*control);
    if (HandlePanels(*control) || control->Pause) {
        hands().StopDriving();
        if (FingersDown()) LiftFingers();
        return;
    }
    missions_.Update();
    if (missions_.busy()) return;
    if (const std::optional<fc::Vector3> errand = missions_.Errand()) {
        RunErrand(*control, *errand, atWheel);
        return;
    }
    // The tank runs dry: the refill button, with the fingers off the screen.
    if (control->waterbarcurrent < 200.0f && (phase_ == Phase::Aim || phase_ == Phase::Spray)) {
        if (FingersDown()) {
            LiftFingers();
            return;
        }
        hands().ClickIfShown(Names::FillTankButton);
        return;
    }
    if (!Shown(fire_) || (fire_ && !fire_->activeInHierarchy())) {
        fc::GameObject* next = TargetFire(*control);
        if (next != fire_.get()) {
            fire_ = next;
            if (!atWheel) {
                // The fire here is out: back in (the fingers come off first), then on to the next one.
                phase_ = Phase::Enter;
            } else {
                phase_ = Phase::Drive;
                PlanRoute(*control);
            }
        }
        if (!fire_) {
            hands().StopDriving();
            return;
        }
    }
    switch (phase_) {
        case Phase::Drive:
            if (!atWheel) {
                phase_ = Phase::Enter;
                return;
            }
            if (route_.empty()) PlanRoute(*control);
            Drive(*control);
            return;
        case Phase::Park: {
            hands().Axis("Vertical", 0);
            hands().Axis("Horizontal", 0);
            hands().Axis("Brake", 1);
            if (control->carcontroll && control->carcontroll->speed() < 0.8f) {
                hands().StopDriving();
                noBacking_ = false;
                phase_ = Phase::Leave;
            }
            return;
        }
        case Phase::Leave:
            if (atWheel) {
                hands().Click(*control->by_auto_btn);
                return;
            }
            phase_ = Phase::Aim;
            return;
        case Phase::Aim:
        case Phase::Spray:
            if (atWheel) {
                phase_ = Phase::Drive;
                PlanRoute(*control);
                return;
            }
            Aim(*control);
            return;
        case Phase::Enter:
            if (!atWheel) {
                if (FingersDown()) {
                    LiftFingers();
                    return;
                }
                if (control->move_btn) hands().Click(*control->move_btn);
                hands().Wait(4);
                return;
            }
            phase_ = Phase::Drive;
            PlanRoute(*control);
            return;
        case Phase::Panel:
            phase_ = Phase::Drive;
            return;
    }
}

}  // namespace firecity::app
