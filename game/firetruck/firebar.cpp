#include "game/firetruck/firebar.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/world.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"

namespace firecity {

namespace {
constexpr float kUnlitStrength = 65.0f;  // a site lit outside any mission
constexpr float kMessageSeconds = 3.0f;

// The object and each of its parents up to (and including) root are set shown.
bool ShownUpTo(const fc::GameObject& object, const fc::GameObject& root) {
    for (const fc::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (!t->gameObject().activeSelf()) return false;
        if (&t->gameObject() == &root) return true;
    }
    return true;
}
}  // namespace

firebar::firebar() : bornFrame_(fc::Time::frameCount()) {}

void firebar::Awake() {
    cc = fc::FindObjectOfType<Control>();
    fireelement.clear();
    const fc::Transform* site = transform().parent();
    const fc::GameObject& root = site != nullptr ? site->gameObject() : gameObject();
    // Judged by each object's own flag up to the site: while a hidden site is
    // being shown, later siblings are not yet marked active when this runs.
    for (fc::ParticleSystem* ps : root.GetComponentsInChildren<fc::ParticleSystem>(true))
        if (ShownUpTo(ps->gameObject(), root)) fireelement.emplace_back(ps);
    // A site the scene builds already shown gets its first OnEnable with its
    // creation; that is not a lighting. One built hidden is lit when first shown.
    bornShown_ = fc::Time::frameCount() == bornFrame_;
}

void firebar::OnEnable() {
    if (bornShown_) {
        bornShown_ = false;
        return;
    }
    Light();
}

void firebar::Light() {
    particleFireActive.clear();
    // Content spawned before the controller existed finds it when first lit.
    if (!cc) cc = fc::FindObjectOfType<Control>();
    const int lvlcount = cc ? cc->lvlcount : 0;
    float strength = fc::Mathf::Pow(static_cast<float>(fc::Random::Range(1800, 2500)), 0.4f) * lvlcount;
    if (strength == 0.0f) strength = kUnlitStrength;
    health = starthealth = maxhealth = strength;
    // Repeats are allowed, so some effects may stay dark.
    const int count = static_cast<int>(fireelement.size());
    for (int i = 0; i < count; ++i) {
        const auto& effect = fireelement[static_cast<size_t>(fc::Random::Range(0, count))];
        if (!effect) continue;
        effect->gameObject().SetActive(true);
        particleFireActive.emplace_back(&effect->gameObject());
    }
    minus = false;
}

void firebar::OnTriggerStay(fc::Collider& other) {
    if (!other.CompareTag(Tags::WaterJet)) return;
    damage = true;
    if (firehealth) firehealth->SetActive(true);
    if (cc && cc->life_bar && maxhealth > 0.0f)
        cc->life_bar->transform().setLocalScale({health / maxhealth, 0.5f, 1.0f});
}

void firebar::Update() {
    timer += fc::Time::deltaTime();
    if (timer >= 1.0f && damage && cc) {
        health -= cc->power;
        timer = 0.0f;
    }
    if (health < 0.0f && !minus) PutOut();
}

void firebar::PutOut() {
    for (const auto& effect : particleFireActive)
        if (effect) effect->SetActive(false);
    fc::Debug::Log("!!!!!!!!!!!!!cc.lvlprogress--");
    minus = true;
    StartCoroutine(Mission());
    if (fc::Transform* site = transform().parent()) site->gameObject().SetActive(false);
    if (firehealth) firehealth->SetActive(false);
    if (missiontext) missiontext->SetActive(true);
    gameObject().SetActive(false);
    if (!cc) return;
    // The bar last showed the strength at the final touch of water; out is empty.
    if (cc->life_bar) cc->life_bar->transform().setLocalScale({0.0f, 0.5f, 1.0f});
    if (cc->TUTOR) {
        if (cc->lvlcount == 1) cc->OpenTutor(6);
        if (cc->lvlcount == 2) cc->OpenTutor(7);
    }
    cc->lvlprogress -= 1;
}

fc::RoutineTask firebar::Mission() {
    co_await fc::WaitForSeconds{kMessageSeconds};
    if (missiontext) missiontext->SetActive(false);
}

void firebar::LateUpdate() {
    damage = false;
}

}  // namespace firecity
