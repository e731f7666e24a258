#include "game/city/ai_man.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "game/city/res_man.h"
#include "game/flow/object_names.h"

namespace firecity {

void Ai_Man::Start() {
    target = fc::Vector3::zero();
    move = false;
    animator_ = GetComponent<fc::Animator>();
    controller = GetComponent<fc::CharacterController>();
    targetDistance = 2.0f;
    lifeDistance = 40.0f;
    speedMove = Res_Man::Draw(res_Man.get(), kPaceMin, kPaceMax);
}

void Ai_Man::FreeSlot() {
    if (res_Man) res_Man->Free(i);
}

void Ai_Man::OnTriggerEnter(fc::Collider& other) {
    if (move || other.gameObject().name() != Names::PointMan) return;
    const fc::Vector3 point = other.transform().position();
    if (fc::Vector3::Distance(transform().position(), point) <= targetDistance + 1.0f) return;
    if (static_cast<int>(Res_Man::Draw(res_Man.get(), 0.0f, static_cast<float>(kChance))) != kChance / 2) return;
    target = {point.x, transform().position().y, point.z};
    move = true;
}

bool Ai_Man::KerbAhead(fc::Vector3 heading) const {
    const fc::Vector3 feet = transform().position();
    const float reach = (controller ? controller->radius : 0.3f) + kLookAhead;
    const fc::Vector3 from = feet + heading * reach + fc::Vector3{0, 1.0f, 0};
    fc::RaycastHit hit;
    if (!fc::Physics::Raycast(from, fc::Vector3::down(), hit, 3.0f, fc::Physics::DefaultRaycastLayers,
                              fc::QueryTriggerInteraction::Ignore))
        return true;  // nothing to stand on
    return hit.point.y < feet.y - kKerbDrop;
}

bool Ai_Man::WallAhead(fc::Vector3 heading) const {
    const float reach = (controller ? controller->radius : 0.3f) + kLookAhead;
    return fc::Physics::Raycast(transform().position() + fc::Vector3{0, 1.0f, 0}, heading, reach,
                                fc::Physics::DefaultRaycastLayers, fc::QueryTriggerInteraction::Ignore);
}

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
    transform().Rotate({0, 180.0f + Res_Man::Draw(res_Man.get(), -kTurnSpread, kTurnSpread), 0}, fc::Space::World);
}

void Ai_Man::Step(float pace) {
    if (keepToKerb && controller && controller->isGrounded() && (blocked_ || LookForKerb(transform().forward()))) {
        TurnAside();
        move = false;
        looked_ = false;  // a fresh look along the new heading
    }
    const fc::Vector3 motion = transform().forward() * pace + fc::Vector3{0, -kFootfall, 0};
    if (controller)
        blocked_ = fc::HasFlag(controller->Move(motion), fc::CollisionFlags::Sides);
    else
        transform().setPosition(transform().position() + transform().forward() * pace);
    if (animator_) animator_->SetFloat(kSpeed, kWalking);
}

void Ai_Man::Walk() {
    if (move) {
        const float d = fc::Vector3::Distance(transform().position(), target);
        speedMove = d < kNear ? kSlow : Res_Man::Draw(res_Man.get(), kPaceMin, kPaceMax);
        if (d < targetDistance) {
            move = false;
            if (animator_) animator_->SetFloat(kSpeed, 0.0f);
        } else {
            const fc::Vector3 here = transform().position();
            transform().LookAt({target.x, here.y, target.z});  // upright, whatever the ground did
            Step(speedMove);
        }
    } else {
        Step(speedMove);
    }
    if (res_Man && fc::Vector3::Distance(transform().position(), res_Man->transform().position()) > lifeDistance) {
        FreeSlot();
        fc::Destroy(&gameObject());
    }
}

}  // namespace firecity
