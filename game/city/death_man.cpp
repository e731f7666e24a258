#include "game/city/death_man.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/city/ai_man.h"
#include "game/city/res_man.h"
#include "game/combat/material_changer.h"
#include "game/combat/player.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"

namespace firecity {
namespace {

// What touched the trigger: the collider's own object, or the body a solid
// collider is a part of (a vehicle's name and tag are on its root, its hull on
// the parts). A trigger riding on a vehicle (a spawner's sphere, a sensor) is
// not the vehicle: it speaks for its own object alone.
bool Is(const fc::Collider& other, bool (*test)(const fc::GameObject&)) {
    if (test(other.gameObject())) return true;
    if (other.isTrigger) return false;
    const fc::Rigidbody* body = other.attachedRigidbody();
    return body != nullptr && test(body->gameObject());
}

}  // namespace

void Death_man::Start() {
    meshObj = GetComponentInChildren<fc::SkinnedMeshRenderer>();
    player = GetComponent<Player>();
    cc = fc::FindObjectOfType<Control>();
    if (player && player->GetInstanceID() < GetInstanceID())
        fc::Debug::LogError("Death_man on \"" + gameObject().name() +
                            "\" was added after its Player: a shot below zero health is reset before it is seen");
}

void Death_man::Update() {
    if (player && player->health < 0) Die();
}

void Death_man::OnTriggerEnter(fc::Collider& other) {
    if (dead_) return;
    const bool traffic = Is(other, [](const fc::GameObject& go) { return go.name() == Names::TrafficCar; });
    const bool harm = Is(other, [](const fc::GameObject& go) { return go.CompareTag(Names::Collider); });
    if (traffic || harm) Die();
    if (dead_) return;
    if (Is(other, [](const fc::GameObject& go) { return go.CompareTag(Tags::car); })) {
        if (cc) cc->UpdateScore(kRunOverPenalty);
        Die();
    }
}

void Death_man::Die() {
    if (dead_) return;
    dead_ = true;
    const fc::Vector3 at = transform().position();
    const fc::Prefab blood = fc::Resources::Load(woman ? Assets::BloodWoman : Assets::BloodMan);
    if (blood) blood.Instantiate(at + fc::Vector3{0, kBloodRise, 0}, fc::Quaternion::identity());
    if (ai_Man) ai_Man->FreeSlot();
    if (BotRagDoll) {
        Res_Man* spawner = ai_Man ? ai_Man->res_Man.get() : nullptr;
        const float a = Res_Man::Draw(spawner, -kRagdollTilt, kRagdollTilt);
        const float b = Res_Man::Draw(spawner, -kRagdollTilt, kRagdollTilt);
        fc::GameObject* body = BotRagDoll.Instantiate(at, fc::Quaternion::Euler(a, 180, b));
        if (auto* changer = body->GetComponent<MaterialChanger>(); changer != nullptr && meshObj)
            changer->ChandeMaterial(meshObj->sharedMaterial());
    }
    // The body stops standing in the way at once, not at the end of the frame.
    if (auto* controller = GetComponent<fc::CharacterController>()) controller->setEnabled(false);
    if (man) fc::Destroy(man.get());
}

}  // namespace firecity
