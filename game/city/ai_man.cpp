#include "game/city/ai_man.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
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
    speedMove = fc::Random::Range(kPaceMin, kPaceMax);
}

void Ai_Man::FreeSlot() {
    if (res_Man) res_Man->Free(i);
}

void Ai_Man::OnTriggerEnter(fc::Collider& other) {
    if (move || other.gameObject().name() != Names::PointMan) return;
    const fc::Vector3 point = other.transform().position();
    if (fc::Vector3::Distance(transform().position(), point) <= targetDistance + 1.0f) return;
    if (static_cast<int>(fc::Random::Range(0.0f, static_cast<float>(kChance))) != kChance / 2) return;
    target = {point.x, transform().position().y, point.z};
    move = true;
}

void Ai_Man::Step(float pace) {
    const fc::Vector3 motion = transform().forward() * pace + fc::Vector3{0, -kFootfall, 0};
    if (controller)
        controller->Move(motion);
    else
        transform().setPosition(transform().position() + transform().forward() * pace);
    if (animator_) animator_->SetFloat(kSpeed, kWalking);
}

void Ai_Man::Walk() {
    if (move) {
        const float d = fc::Vector3::Distance(transform().position(), target);
        speedMove = d < kNear ? kSlow : fc::Random::Range(kPaceMin, kPaceMax);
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
