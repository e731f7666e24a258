#include "engine/kits/car_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace fc {

namespace {

std::vector<ViewBlocker*>& Blockers() {
    static std::vector<ViewBlocker*> all;
    return all;
}

const bool kViewBlockersResetRegistered = Statics::OnReset(&ViewBlocker::Reset);

// Distance along the ray (dir a unit vector) to where it enters the ball, or -1 when it misses;
// zero from inside.
float EnterBall(Vector3 from, Vector3 dir, Vector3 centre, float radius) {
    const Vector3 to = centre - from;
    const float c = to.sqrMagnitude() - radius * radius;
    if (c <= 0.0f) return 0.0f;
    const float b = Vector3::Dot(to, dir);
    if (b <= 0.0f) return -1.0f;
    const float h = b * b - c;
    return h < 0.0f ? -1.0f : b - std::sqrt(h);
}

}  // namespace

void ViewBlocker::OnEnable() {
    Blockers().push_back(this);
}

void ViewBlocker::OnDisable() {
    std::erase(Blockers(), this);
}

void ViewBlocker::OnDestroy() {
    std::erase(Blockers(), this);
}

Vector3 ViewBlocker::centre() const {
    const Transform& t = transform();
    if (!centreKnown_ || t.version() != centreVersion_) {
        centre_ = t.position();
        centreVersion_ = t.version();
        centreKnown_ = true;
    }
    return centre_;
}

const std::vector<ViewBlocker*>& ViewBlocker::All() {
    return Blockers();
}

void ViewBlocker::Reset() {
    Blockers().clear();
}

void CarCamera::OnEnable() {
    Follow(true);
}

void CarCamera::LateUpdate() {
    Follow(false);
}

void CarCamera::Follow(bool snap) {
    const Transform* car = playerCar.get();
    if (car == nullptr) return;
    Transform& self = transform();
    const float dt = Time::deltaTime();

    // Only the heading and the height lag behind; the distance holds, so the
    // car never leaves the frame however fast it turns.
    const Vector3 carPos = car->position();
    const float wantedAngle = car->eulerAngles().y;
    const float wantedHeight = carPos.y + height;
    const float angle = snap ? wantedAngle : Mathf::LerpAngle(self.eulerAngles().y, wantedAngle, rotationDamping * dt);
    // The height eases from where the camera would be had nothing drawn it in.
    const float from = snap || reach_ < 0.0f ? self.position().y : y_;
    const float y = snap ? wantedHeight : Mathf::Lerp(from, wantedHeight, heightDamping * dt);
    y_ = y;

    Vector3 pos = carPos - Quaternion::Euler(0.0f, angle, 0.0f) * Vector3::forward() * distance;
    pos.y = y;
    const Vector3 look = carPos + Vector3::up() * heightOffset;
    if (keepClear) {
        const Vector3 away = pos - look;
        const float want = away.magnitude();
        if (want > 1e-4f) {
            const Vector3 dir = away / want;
            const float clear = ClearDistance(look, dir, want);
            // In at once, out at a walk: an obstacle is never seen through, and its edge never shakes the view.
            reach_ = (snap || reach_ < 0.0f || clear < reach_) ? clear : std::min(clear, reach_ + easeOutSpeed * dt);
            pos = look + dir * reach_;
        }
    }
    self.setPosition(pos);
    self.LookAt(look);
}

float CarCamera::ClearDistance(Vector3 from, Vector3 dir, float want) const {
    // Only looks: the world is not brought up to date for it (nor for the boxes read below), so the
    // simulation runs the same with it or without.
    const LookOnly look;
    const auto hits = Physics::RaycastAll(from, dir, want + clearance, Physics::DefaultRaycastLayers,
                                          QueryTriggerInteraction::Ignore);
    float free = want + clearance;
    for (const RaycastHit& hit : hits) {
        if (hit.rigidbody != nullptr) continue;  // the vehicle itself and everything else that moves
        free = hit.distance;
        break;
    }
    // A ball clear of the box round the way looked along is not met on it (it could only be entered
    // beyond its end, which changes nothing): most of a town's blockers are passed by with a box test.
    const Vector3 end = from + dir * (want + clearance);
    const Vector3 lo = Vector3::Min(from, end), hi = Vector3::Max(from, end);
    for (const ViewBlocker* blocker : ViewBlocker::All()) {
        const Vector3 c = blocker->centre();
        const float r = blocker->radius + clearance;
        if (c.x + r < lo.x || c.x - r > hi.x || c.y + r < lo.y || c.y - r > hi.y || c.z + r < lo.z || c.z - r > hi.z)
            continue;
        const float enter = EnterBall(from, dir, c, r);
        // A ball the look point is inside of is not in the way: there is nowhere nearer to go.
        if (enter > 0.0f) free = std::min(free, enter + clearance);
    }
    // What moves (another car, a body in the road) only crossing the view leaves it be, but the camera
    // never stands inside one: the camera point in one's box (a car pushed back against the engine, a
    // body thrown up behind it) draws it in in front. From the farthest in, so a nearer one it then
    // stands in draws it in further.
    const Transform* car = playerCar.get();
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
        if (hit->rigidbody == nullptr || hit->collider == nullptr || hit->distance >= free) continue;
        if (car != nullptr && (&hit->rigidbody->transform() == car || hit->rigidbody->transform().IsChildOf(car)))
            continue;  // the followed vehicle
        const float at = std::clamp(free - clearance, std::min(nearest, want), want);
        Bounds box = hit->collider->bounds();
        box.extents += Vector3::one() * clearance;
        if (box.Contains(from + dir * at)) free = hit->distance;
    }
    return std::clamp(free - clearance, std::min(nearest, want), want);
}

}  // namespace fc
