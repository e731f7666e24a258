/*
 * Moves a pedestrian by steps that may each stand for several frames. Update counts the frames
 * owed and hands them to Walk, which picks the pace and facing, and Step then checks for a kerb or
 * wall before it moves the body. OnTriggerEnter sets `move` and `target`; arriving or turning
 * aside clears `move`, and the walker goes straight on in whatever direction it then faces.
 */
#include "game/city/ai_man.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "game/city/res_man.h"
#include "game/flow/object_names.h"

namespace firecity {
void Ai_Man::Start() {
    target = fc::Vector3::zero();
    move = false;
    animator_ = GetComponent<fc::Animator>();
    controller = GetComponent<fc::CharacterController>();
    // Start overwrites targetDistance and lifeDistance, so values set before it runs are lost.
    targetDistance = 2.0f;
    lifeDistance = 40.0f;
    speedMove = Res_Man::Draw(res_Man.get(), kPaceMin, kPaceMax);
    // Slots 0, 1, 2 and 3 begin owing 0, 1, 2 and 3 frames, so out of sight their first steps fall
    // on updates 4, 3, 2 and 1.
    owed_ = i % kFarEvery;  // out of sight, the crowd's steps fall on different frames
}

bool Ai_Man::InSight() const {
    const fc::Camera* camera = fc::Camera::main();
    if (camera == nullptr) return true;
    const fc::Vector3 here = transform().position();
    const float close2 = kClose * kClose;
    if ((here - camera->transform().position()).sqrMagnitude() < close2) return true;
    if (res_Man && (here - res_Man->transform().position()).sqrMagnitude() < close2) return true;
    const fc::Vector3 seen = camera->WorldToViewportPoint(here + fc::Vector3{0, 1.0f, 0});
    // The view spans 0 to 1 each way, so with the margin x and y may run from -0.2 to 1.2. The
    // test on z drops points behind the camera, which can project into the same range.
    return seen.z > 0.0f && seen.x > -kViewMargin && seen.x < 1.0f + kViewMargin && seen.y > -kViewMargin &&
           seen.y < 1.0f + kViewMargin;
}

void Ai_Man::Update() {
    ++owed_;
    // A walker that comes into sight owing 3 frames takes them in one step now, so no distance is
    // lost.
    if (owed_ < kFarEvery && !InSight()) return;
    const int frames = owed_;
    owed_ = 0;
    Walk(frames);
}

void Ai_Man::FreeSlot() {
    if (res_Man) res_Man->Free(i);
}

void Ai_Man::OnTriggerEnter(fc::Collider& other) {
    if (move || other.gameObject().name() != Names::PointMan) return;
    const fc::Vector3 point = other.transform().position();
    // The limit is one metre wider than the arrival distance, so a point just reached is not
    // picked again at once.
    if (fc::Vector3::Distance(transform().position(), point) <= targetDistance + 1.0f) return;
    if (static_cast<int>(Res_Man::Draw(res_Man.get(), 0.0f, static_cast<float>(kChance))) != kChance / 2) return;
    // The target takes the walker's own height, so a point placed above or below it adds nothing
    // to the distance Walk measures.
    target = {point.x, transform().position().y, point.z};
    move = true;
}

bool Ai_Man::KerbAhead(fc::Vector3 heading) const {
    const fc::Vector3 feet = transform().position();
    const float reach = (controller ? controller->radius : 0.3f) + kLookAhead;
    // Starting a metre up, the 3 m ray finds ground down to 2 m below the feet. A road 0.15 lower
    // counts as a kerb, being past kKerbDrop (0.12).
    const fc::Vector3 from = feet + heading * reach + fc::Vector3{0, 1.0f, 0};
    fc::RaycastHit hit;
    if (!Look(from, fc::Vector3::down(), kLookDown, hit)) return true;  // nothing to stand on
    return hit.point.y < feet.y - kKerbDrop;
}

bool Ai_Man::WallAhead(fc::Vector3 heading) const {
    const float reach = (controller ? controller->radius : 0.3f) + kLookAhead;
    fc::RaycastHit hit;
    return Look(transform().position() + fc::Vector3{0, 1.0f, 0}, heading, reach, hit);
}

bool Ai_Man::Look(fc::Vector3 from, fc::Vector3 direction, float distance, fc::RaycastHit& hit) const {
    if (controller) return controller->Look(from, direction, distance, hit, fc::Physics::DefaultRaycastLayers);
    return fc::Physics::Raycast(from, direction, hit, distance, fc::Physics::DefaultRaycastLayers,
                                fc::QueryTriggerInteraction::Ignore);
}

// True means a fresh look found a kerb. The look is remembered either way, so a second call from
// the same place answers false; Step must clear looked_ after turning.
bool Ai_Man::LookForKerb(fc::Vector3 heading) {
    const fc::Vector3 feet = transform().position();
    if (looked_ && (feet - lookedFrom_).sqrMagnitude() < kLookEvery * kLookEvery &&
        fc::Vector3::Dot(heading, lookedAlong_) >= kLookTurn)
        return false;  // the last look still covers the ground ahead
    looked_ = true;
    lookedFrom_ = feet;
    lookedAlong_ = heading;
    return KerbAhead(heading);
}

void Ai_Man::TurnAside() {
    // Along the edge if either way along it is open, else back the way it came.
    const float side = Res_Man::Draw(res_Man.get(), 0, 2) == 0 ? 90.0f : -90.0f;
    for (const float turn : {side, -side}) {
        const fc::Vector3 heading = fc::Quaternion::Euler(0, turn, 0) * transform().forward();
        if (!KerbAhead(heading) && !WallAhead(heading)) {
            transform().Rotate({0, turn, 0}, fc::Space::World);
            return;
        }
    }
    // This turn, 120 to 240 degrees, is not tested first; the next grounded step looks along it.
    transform().Rotate({0, 180.0f + Res_Man::Draw(res_Man.get(), -kTurnSpread, kTurnSpread), 0}, fc::Space::World);
}

void Ai_Man::Step(float pace, int frames) {
    // In the air the ground ahead is always lower and would pass for a kerb, hence the isGrounded
    // test.
    if (keepToKerb && controller && controller->isGrounded() && (blocked_ || LookForKerb(transform().forward()))) {
        TurnAside();
        move = false;
        looked_ = false;  // a fresh look along the new heading
    }
    // `pace` already covers all the frames, while the downward press is scaled here: 4 frames
    // press down 0.2.
    const fc::Vector3 motion =
        transform().forward() * pace + fc::Vector3{0, -kFootfall * static_cast<float>(frames), 0};
    if (controller)
        blocked_ = fc::HasFlag(controller->Move(motion), fc::CollisionFlags::Sides);
    else
        transform().setPosition(transform().position() + transform().forward() * pace);
    if (animator_) animator_->SetFloat(kSpeed, kWalking);
}

void Ai_Man::Walk(int frames) {
    const float steps = static_cast<float>(std::max(1, frames));
    if (move) {
        const float d = fc::Vector3::Distance(transform().position(), target);
        speedMove = d < kNear ? kSlow : Res_Man::Draw(res_Man.get(), kPaceMin, kPaceMax);
        if (d < targetDistance) {
            move = false;
            if (animator_) animator_->SetFloat(kSpeed, 0.0f);
        } else {
            const fc::Vector3 here = transform().position();
            transform().LookAt({target.x, here.y, target.z});  // upright, whatever the ground did
            Step(speedMove * steps, frames);
        }
    } else {
        Step(speedMove * steps, frames);
    }
    // Measured after the step, and the slot is freed before the object goes. Without a spawner a
    // walker is never removed for distance.
    if (res_Man && fc::Vector3::Distance(transform().position(), res_Man->transform().position()) > lifeDistance) {
        FreeSlot();
        fc::Destroy(&gameObject());
    }
}

}  // namespace firecity
