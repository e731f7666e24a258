/*
 * Plays the fire missions as a state machine that Update steps once a frame: drive, park, step
 * out, aim, spray and get back in. Update deals first with waits, menus, refilling and the choice
 * of fire, in that order, and only then acts on phase_. PlanRoute searches the point graph built
 * in Start and fills route_, which Drive follows through input axes; Aim works through simulated
 * touches instead. Clicks and finger lifts set waitFrames_, which holds Update back for a few
 * frames. joystickDown_ and waterDown_ carry the touch state from one frame to the next.
 */
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <queue>

#include "content/names.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/kits/car_controller.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_driver.h"
#include "game/city/point_car.h"
#include "game/firetruck/control.h"
#include "game/firetruck/move_player.h"

namespace firecity::app {
namespace {

constexpr const char* kSource = "autopilot";
constexpr int kJoystickFinger = 0;
constexpr int kWaterFinger = 1;
constexpr float kCruise = 34.0f;  // km/h
constexpr float kTurning = 14.0f;
constexpr float kReach = 10.0f;  // m from a fire the jet reaches it comfortably

// A null reference and an object switched off, itself or through a parent, both count as not
// shown, so callers need no null check of their own.
bool Shown(const fc::Ref<fc::GameObject>& go) {
    return go && go->activeInHierarchy();
}

fc::Vector2 Flat(fc::Vector3 v) {
    return {v.x, v.z};
}

fc::GameObject* Child(fc::GameObject& parent, const char* name) {
    fc::Transform* t = parent.transform().Find(name);
    return t == nullptr ? nullptr : &t->gameObject();
}

fc::Vector2 ScreenCentre(fc::GameObject& go) {
    const fc::Rect r = fc::RectTransform::Of(go).screenRect();
    return r.center();
}

// Distance from p to segment ab on the ground plane, and the fraction along it.
float SegmentDistance(fc::Vector2 p, fc::Vector2 a, fc::Vector2 b, float& t) {
    const fc::Vector2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // The projection of p is clamped to the segment, and a segment of no length gives 0 instead of
    // a division by zero. With a (0,0), b (10,0) and p (4,3), t is 40 / 100 = 0.4 and the distance
    // 3.
    t = len2 > 0 ? fc::Mathf::Clamp01(fc::Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return fc::Vector2::Distance(p, a + ab * t);
}

}  // namespace

void AutopilotSystem::AfterSceneLoad() {
    // A scene without a Control, such as a plain menu, gets no autopilot.
    if (fc::World::Get().FindObjectOfType<Control>() == nullptr) return;
    fc::GameObject* go = fc::GameObject::Create("Autopilot");
    go->AddComponent<Autopilot>()->report = report;
}

void Autopilot::Say(const std::string& line) {
    if (report) report(line);
}

void Autopilot::Start() {
    control_ = fc::FindObjectOfType<Control>();
    // The lane network, as the spawn points of the city lay it out.
    std::map<const fc::GameObject*, int> index;
    // Two passes are needed because a point may link to one that comes later in the object list:
    // the first gives each point its number, the second turns links into numbers.
    std::vector<Point_car*> found;
    for (const auto& go : fc::World::Get().objects()) {
        if (go->name() != Names::PointCar) continue;
        if (auto* p = go->GetComponent<Point_car>()) {
            index[go.get()] = static_cast<int>(found.size());
            found.push_back(p);
        }
    }
    // points_ is filled in the order of found, so the numbers in index are valid positions in
    // points_. A link that is null or leads to an object not collected above is dropped.
    for (Point_car* p : found) {
        Point point{p->transform().position(), {}};
        for (const auto& n : p->next)
            if (auto it = index.find(n.get()); it != index.end()) point.next.push_back(it->second);
        points_.push_back(point);
    }
}

// A reference that is empty, or has become so, is searched for again; a failed search is therefore
// repeated at each call and gives null.
fc::GameObject* Autopilot::Cached(fc::Ref<fc::GameObject>& ref, const char* name) {
    // Looked up once per scene: a search by name walks every object.
    if (!ref) ref = fc::GameObject::Find(name);
    return ref.get();
}

bool Autopilot::ClickIfShown(const char* name) {
    fc::GameObject* go = fc::GameObject::Find(name);
    if (go == nullptr) return false;
    fc::UiDriver::Click(*go);
    // Update does nothing for this many frames, so the same button is not clicked again before the
    // game has answered the first click.
    waitFrames_ = 4;
    return true;
}

// Deals with at most one panel a call and returns true while one is up, which makes Update stop
// driving and lift the fingers. A panel whose button is not found still returns true, so play
// stays held.
bool Autopilot::HandlePanels(Control& control) {
    for (size_t i = 1; i < control.Tutotial.size(); ++i) {
        if (!Shown(control.Tutotial[i])) continue;
        if (fc::GameObject* ok = Child(*control.Tutotial[i], Names::OkButton)) {
            fc::UiDriver::Click(*ok);
            waitFrames_ = 4;
        }
        return true;
    }
    if (Shown(control.WinMenu)) {
        // The menu stays up over several frames, so the win is reported only when the mission
        // number differs from the last one reported.
        if (control.lvlprogressStatus != lastWinReported_) {
            lastWinReported_ = control.lvlprogressStatus;
            Say("autopilot: mission " + std::to_string(control.lvlprogressStatus) + " won, score " +
                std::to_string(control.score));
        }
        if (fc::GameObject* play = Child(*control.WinMenu, Names::PlayButton)) fc::UiDriver::Click(*play);
        waitFrames_ = 4;
        phase_ = Phase::Drive;
        // Forgetting the fire makes Update choose one afresh, and plan a route to it, once the
        // next mission has a fire showing.
        fire_.reset();
        return true;
    }
    if (Shown(control.end_menu)) {
        if (!gameOverReported_) {
            gameOverReported_ = true;
            Say("autopilot: game over in mission " + std::to_string(control.lvlcount) + ", replaying");
        }
        if (fc::GameObject* replay = Child(*control.end_menu, Names::ReplayButton)) fc::UiDriver::Click(*replay);
        waitFrames_ = 4;
        return true;
    }
    if (Shown(control.pause_menu)) {
        if (fc::GameObject* play = Child(*control.pause_menu, Names::PlayButton)) fc::UiDriver::Click(*play);
        waitFrames_ = 4;
        return true;
    }
    return false;
}

// Nearest showing fire in a straight line from the engine, not along the lanes; null when none is
// showing.
fc::GameObject* Autopilot::TargetFire(const Control& control) const {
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

// Leaves route_ empty when there is no fire, no point or no usable lane. Drive then keeps the
// engine still, and Update plans again on each frame in the Drive phase.
void Autopilot::PlanRoute(const Control& control) {
    route_.clear();
    routeIndex_ = 0;
    if (!fire_ || points_.empty()) return;
    const fc::Transform& car = *control.car_transform;
    const fc::Vector2 here = Flat(car.position());
    const fc::Vector2 ahead = Flat(car.forward()).normalized();
    const fc::Vector2 site = Flat(fire_->transform().position());
    // Parked within reach of the jet already: stop here rather than go round the block.
    if (fc::Vector2::Distance(here, site) < kReach) {
        // A route of just the present position is its own last point at distance zero, so Drive
        // goes over to Park.
        route_.push_back(car.position());
        return;
    }

    // The lane that passes closest to the fire, and the spot on it to park.
    int laneFrom = -1, laneTo = -1;
    float bestLane = std::numeric_limits<float>::max(), along = 0;
    for (size_t a = 0; a < points_.size(); ++a) {
        for (int b : points_[a].next) {
            const fc::Vector2 pa = Flat(points_[a].position), pb = Flat(points_[static_cast<size_t>(b)].position);
            if (fc::Vector2::Distance(pa, pb) < 20.0f) continue;  // a turn across a crossing, not a lane
            float t = 0;
            const float d = SegmentDistance(site, pa, pb, t);
            if (d < bestLane) {
                bestLane = d;
                laneFrom = static_cast<int>(a);
                laneTo = b;
                along = t;
            }
        }
    }
    if (laneFrom < 0) return;
    const fc::Vector3 a = points_[static_cast<size_t>(laneFrom)].position;
    const fc::Vector3 b = points_[static_cast<size_t>(laneTo)].position;
    const float length = fc::Vector3::Distance(a, b);
    // Keeps the spot at least 6 m from either end of the lane, clear of the crossings. On a 50 m
    // lane, a fire level with 0.95 of it gives 47.5 m, which is clamped to 44 m.
    const float spotAlong = fc::Mathf::Clamp(along * length, std::min(6.0f, length), std::max(0.0f, length - 6.0f));
    parkSpot_ = a + (b - a).normalized() * spotAlong;

    // Already on that lane, before the spot: straight there.
    float t = 0;
    const fc::Vector2 fa = Flat(a), fb = Flat(b);
    // SegmentDistance has to come first, since it writes the t that the last condition reads. The
    // engine must be within 3 m of the lane, heading roughly along it (a dot product of 0.8 is
    // about 37 degrees) and more than 2 m short of the spot.
    if (SegmentDistance(here, fa, fb, t) < 3.0f && fc::Vector2::Dot(ahead, (fb - fa).normalized()) > 0.8f &&
        t * length < spotAlong - 2.0f) {
        route_.push_back(parkSpot_);
        return;
    }
    // Otherwise the nearest lane point ahead, then the shortest way along the lanes.
    int start = -1;
    float bestStart = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points_.size(); ++i) {
        const fc::Vector2 to = Flat(points_[i].position) - here;
        const float d = to.magnitude();
        const float facing = d > 0 ? fc::Vector2::Dot(to / d, ahead) : 0;
        // A point not clearly ahead costs 60 m extra, so the route seldom begins with a
        // turn-round: one 10 m behind scores 70 and loses to one 50 m ahead. It is a penalty and
        // not a ban, so a start is found even when every point lies behind.
        const float score = d + (facing < 0.3f ? 60.0f : 0.0f);
        if (score < bestStart) {
            bestStart = score;
            start = static_cast<int>(i);
        }
    }
    std::vector<float> cost(points_.size(), std::numeric_limits<float>::max());
    std::vector<int> from(points_.size(), -1);
    using Item = std::pair<float, int>;
    // std::greater puts the cheapest entry on top, as Dijkstra's search needs; the default order
    // would give the dearest.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[static_cast<size_t>(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [c, i] = open.top();
        open.pop();
        // A point is pushed again whenever a cheaper way to it turns up, and the older entries
        // stay in the queue. They are recognised by their higher cost and skipped.
        if (c > cost[static_cast<size_t>(i)]) continue;
        // The cost of a point is final when it comes off the queue, because distances are never
        // negative, so the search can end here.
        if (i == laneFrom) break;
        for (int n : points_[static_cast<size_t>(i)].next) {
            const float nc = c + fc::Vector3::Distance(points_[static_cast<size_t>(i)].position,
                                                       points_[static_cast<size_t>(n)].position);
            if (nc < cost[static_cast<size_t>(n)]) {
                cost[static_cast<size_t>(n)] = nc;
                from[static_cast<size_t>(n)] = i;
                open.push({nc, n});
            }
        }
    }
    std::vector<fc::Vector3> reversed;
    // Walks back from the start of the parking lane through from. If the search never reached that
    // point, its from is -1 and the list holds it alone, so the route heads straight for it.
    for (int i = laneFrom; i >= 0; i = from[static_cast<size_t>(i)]) {
        reversed.push_back(points_[static_cast<size_t>(i)].position);
        if (i == start) break;
    }
    route_.assign(reversed.rbegin(), reversed.rend());
    // The spot lies on the lane that begins at laneFrom, so it always comes after that point.
    route_.push_back(parkSpot_);
}

void Autopilot::StopDriving() {
    fc::Input::SetAxis("Vertical", 0, kSource);
    fc::Input::SetAxis("Horizontal", 0, kSource);
    fc::Input::SetAxis("Brake", 0, kSource);
}

// Steers for one route point at a time. Distances are taken on the ground plane, and the target in
// the engine's own space tells the side (x) and whether it is ahead (z).
void Autopilot::Drive(Control& control) {
    fc::CarController* car = control.carcontroll.get();
    if (car == nullptr || route_.empty()) {
        StopDriving();
        return;
    }
    const fc::Transform& t = *control.car_transform;
    const bool last = routeIndex_ + 1 >= route_.size();
    fc::Vector3 target = route_[routeIndex_];
    const float distance = fc::Vector2::Distance(Flat(t.position()), Flat(target));
    const fc::Vector3 local = t.InverseTransformPoint(target);
    // A point on the way counts as passed within 5 m or once it is behind, so a missed one does
    // not make the engine circle back.
    if (!last && (distance < 5.0f || local.z < 0.0f)) {
        ++routeIndex_;
        return;
    }
    // The last point needs a closer arrival: 1.5 m, or level with it or past it within 6 m.
    // Farther off than that, a spot behind the engine is still driven to.
    if (last && (distance < 1.5f || (local.z < 0.5f && distance < 6.0f))) {
        phase_ = Phase::Park;
        return;
    }
    // Zero is straight ahead and positive is to the right; a target 5 m ahead and 5 m to the right
    // gives 45 degrees, hence the turning speed.
    const float angle = std::atan2(local.x, local.z) * fc::Mathf::Rad2Deg;
    const float speed = car->speed();
    float wanted = std::fabs(angle) > 20.0f ? kTurning : kCruise;
    // The speed limit falls with the distance left: cruising speed at 25 m (4 + 30 = 34), 16 at 10
    // m.
    if (last) wanted = std::min(wanted, 4.0f + distance * 1.2f);
    // Slow down for the turn at the end of this lane.
    if (!last && distance < 20.0f) {
        // The index is in range because this branch runs only when the current point is not the
        // last.
        const fc::Vector3 after = t.InverseTransformPoint(route_[routeIndex_ + 1]);
        if (std::fabs(std::atan2(after.x, after.z) * fc::Mathf::Rad2Deg) > 30.0f) wanted = std::min(wanted, kTurning);
    }
    float throttle = 0, brake = 0;
    // Between 1.5 below and 3 above the wanted speed neither pedal is used, which keeps them from
    // alternating. With 34 wanted, a speed of 31 gives throttle 0.5 and 39 gives brake 0.5.
    if (speed < wanted - 1.5f) {
        throttle = fc::Mathf::Clamp((wanted - speed) / 6.0f, 0.3f, 1.0f);
    } else if (speed > wanted + 3.0f) {
        brake = fc::Mathf::Clamp((speed - wanted) / 10.0f, 0.2f, 1.0f);
    }
    // Stuck against something: back off, then try again.
    stuckFrames_ = speed < 1.0f && throttle > 0 ? stuckFrames_ + 1 : 0;
    // The count is in frames and starts over as soon as the engine moves or throttle is no longer
    // asked for, so an ordinary start from rest does not set this off.
    if (stuckFrames_ > 240) {
        stuckFrames_ = -90;
        PlanRoute(control);
    }
    if (stuckFrames_ < 0) {
        ++stuckFrames_;
        fc::Input::SetAxis("Vertical", -1, kSource);
        // In reverse the steering is turned away from the target, which swings the nose towards
        // it.
        fc::Input::SetAxis("Horizontal", angle > 0 ? -1.0f : 1.0f, kSource);
        fc::Input::SetAxis("Brake", 0, kSource);
        return;
    }
    fc::Input::SetAxis("Vertical", throttle, kSource);
    fc::Input::SetAxis("Brake", brake, kSource);
    fc::Input::SetAxis("Horizontal", fc::Mathf::Clamp(angle / 30.0f, -1.0f, 1.0f), kSource);
}

// Builds the whole touch list for this frame. A finger goes through Began, then Moved or
// Stationary, then a single Ended on the frame it is let go, and after that is left out; the flags
// from the previous call decide which phase is due.
void Autopilot::SetFingers(bool joystick, fc::Vector2 offset, bool water) {
    std::vector<fc::Touch> touches;
    if (joystick || joystickDown_) {
        fc::Touch touch;
        touch.fingerId = kJoystickFinger;
        touch.position = joystickStart_ + offset;
        touch.phase =
            !joystick ? fc::TouchPhase::Ended : (joystickDown_ ? fc::TouchPhase::Moved : fc::TouchPhase::Began);
        // The first touch lands on the knob itself, without the offset, so that the drag starts
        // from there.
        if (!joystickDown_) touch.position = joystickStart_;
        touches.push_back(touch);
        // Set only after the phase has been chosen, since that choice depends on the value from
        // the last frame.
        joystickDown_ = joystick;
    }
    if (water || waterDown_) {
        fc::GameObject* button = Cached(waterButton_, Names::WaterButton);
        fc::Touch touch;
        touch.fingerId = kWaterFinger;
        touch.position = button != nullptr ? ScreenCentre(*button) : fc::Vector2{};
        touch.phase =
            !water ? fc::TouchPhase::Ended : (waterDown_ ? fc::TouchPhase::Stationary : fc::TouchPhase::Began);
        touches.push_back(touch);
        waterDown_ = water;
    }
    fc::Input::SetTouches(std::move(touches));
}

void Autopilot::LiftFingers() {
    if (joystickDown_ || waterDown_) {
        // Sends the Ended touches; the flags are then false, so the first waiting frame in Update
        // replaces them with an empty list.
        SetFingers(false, {}, false);
        waitFrames_ = 2;
    } else {
        fc::Input::SetTouches({});
    }
}

void Autopilot::Aim(Control& control) {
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
    // Positive pitch points down. From 3 m above the aim point and 6 m away the angle is about 27
    // degrees; from 20 m away it would be 8.5 and is raised to 17.
    const float wantedPitch = fc::Mathf::Clamp(std::atan2(-to.y, horizontal) * fc::Mathf::Rad2Deg, 17.0f, 36.0f);
    const fc::Vector3 euler = nozzle.eulerAngles();
    const float yawError = fc::Mathf::DeltaAngle(euler.y, wantedYaw);
    // Brings the angle from 0..360 to a signed one, so 350 counts as -10 and the error does not
    // jump by a full turn.
    const float pitchError = wantedPitch - (euler.x > 180.0f ? euler.x - 360.0f : euler.x);
    // The start is read only while the finger is up; during a drag it stays fixed, as the offsets
    // are measured from it.
    if (fc::GameObject* knob = Cached(knob_, Names::JoystickKnob); knob != nullptr && !joystickDown_)
        joystickStart_ = ScreenCentre(*knob);
    // Three units of drag for each degree of error, at the full 90 from 30 degrees on, so the
    // nozzle slows as it comes on target.
    const fc::Vector2 offset{fc::Mathf::Clamp(yawError * 3.0f, -90.0f, 90.0f),
                             fc::Mathf::Clamp(pitchError * 3.0f, -90.0f, 90.0f)};
    const bool onTarget = std::fabs(yawError) < 4.0f && std::fabs(pitchError) < 6.0f;
    // Spraying starts only on a close aim (4 degrees of yaw, 6 of pitch), but then goes on up to
    // 12 degrees of yaw. The wider limit stops the water from flickering on small errors; beyond
    // it the water pauses and the phase remains Spray.
    if (phase_ == Phase::Aim && onTarget) phase_ = Phase::Spray;
    const bool spray = phase_ == Phase::Spray && std::fabs(yawError) < 12.0f;
    SetFingers(true, offset, spray && control.waterbarcurrent > 0);
}

void Autopilot::Update() {
    Control* control = control_.get();
    if (control == nullptr) {
        control_ = fc::FindObjectOfType<Control>();
        return;
    }
    if (!control->car_transform) return;
    // Also waits while UI clicks are still pending. Touches are cleared only with both fingers up,
    // since an empty list would otherwise drop a held finger without its Ended.
    if (waitFrames_ > 0 || fc::UiDriver::pending() > 0) {
        if (waitFrames_ > 0) --waitFrames_;
        if (!joystickDown_ && !waterDown_) fc::Input::SetTouches({});
        return;
    }
    const bool atWheel = Shown(control->by_auto_btn);
    // Any value of the variable turns the trace on; a line comes on frames divisible by 60, unless
    // Update has returned earlier. A speed of -1 means no car controller.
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
    // The panels come before the pause test because the pause menu itself has to be clicked away
    // while the game is paused.
    if (HandlePanels(*control) || control->Pause) {
        StopDriving();
        if (joystickDown_ || waterDown_) LiftFingers();
        return;
    }
    // The tank runs dry: the refill button, with the fingers off the screen.
    if (control->waterbarcurrent < 200.0f && (phase_ == Phase::Aim || phase_ == Phase::Spray)) {
        // Lifting and clicking take separate passes: LiftFingers sets a wait, and the click
        // follows once both flags are down.
        if (joystickDown_ || waterDown_) {
            LiftFingers();
            return;
        }
        ClickIfShown(Names::FillTankButton);
        return;
    }
    if (!Shown(fire_) || (fire_ && !fire_->activeInHierarchy())) {
        // Reached when the current fire is out or none is chosen. A new choice restarts the cycle
        // from Drive at the wheel or from Enter on foot, whatever the phase was.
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
        // With no fire showing, the phases below do not run until a fire appears or a panel comes
        // up.
        if (!fire_) {
            StopDriving();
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
            fc::Input::SetAxis("Vertical", 0, kSource);
            fc::Input::SetAxis("Horizontal", 0, kSource);
            fc::Input::SetAxis("Brake", 1, kSource);
            // The brake is held until the engine has nearly stopped, then all three axes are
            // released before stepping out.
            if (control->carcontroll && control->carcontroll->speed() < 0.8f) {
                StopDriving();
                phase_ = Phase::Leave;
            }
            return;
        }
        case Phase::Leave:
            // The click is repeated after each wait for as long as the button shows; its
            // disappearance is the sign that the player is out.
            if (atWheel) {
                fc::UiDriver::Click(*control->by_auto_btn);
                waitFrames_ = 4;
                return;
            }
            phase_ = Phase::Aim;
            return;
        case Phase::Aim:
        case Phase::Spray:
            // Found at the wheel when it should be on foot: the route is planned anew and the
            // approach repeated.
            if (atWheel) {
                phase_ = Phase::Drive;
                PlanRoute(*control);
                return;
            }
            Aim(*control);
            return;
        case Phase::Enter:
            if (!atWheel) {
                // The fingers come off on one pass and the button is clicked on a later one,
                // repeated until the player is at the wheel.
                if (joystickDown_ || waterDown_) {
                    LiftFingers();
                    return;
                }
                if (control->move_btn) fc::UiDriver::Click(*control->move_btn);
                waitFrames_ = 4;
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
