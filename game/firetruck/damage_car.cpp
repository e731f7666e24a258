/*
 * Turns trigger contacts into lost health and acts on the total once per frame. The enter and exit
 * callbacks share a contact count per collider id, and Update reads the health they leave to start
 * the fire, scale the life bar and end the game. Start resets health and looks up the identity and
 * controller that Update needs.
 */
#include "game/firetruck/damage_car.h"

#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"

namespace firecity {

bool Damage_car::Harmless(std::string_view name) {
    static constexpr std::array<std::string_view, 8> kHarmless = {Names::Road,        Names::Terrain, Names::PointMan,
                                                                  Names::PointCar,    Names::ResMan,  Names::ResCar,
                                                                  Names::CarDetected, Names::AiMan};
    for (std::string_view n : kHarmless)
        if (n == name) return true;
    return false;
}

void Damage_car::Start() {
    health = kFullHealth;
    cameras = GetComponent<Cameras>();
    control = fc::FindObjectOfType<Control>();
}

void Damage_car::GameOver() const {
    if (const fc::Prefab blast = fc::Resources::Load(Assets::Explosion))
        blast.Instantiate(transform().position(), fc::Quaternion::identity());
    if (!control) return;
    control->Pause = true;
    fc::Time::setTimeScale(0);
    if (control->end_menu) control->end_menu->SetActive(true);
}

void Damage_car::OnTriggerEnter(fc::Collider& other) {
    // The first overlap finds 0 and goes on; a second with the same collider finds 1 and stops
    // here, so it costs nothing.
    if (touching_[other.GetInstanceID()]++ > 0) return;
    const std::string& name = other.gameObject().name();
    if (name == "Water") {
        health = 0;
        GameOver();
    }
    if (Harmless(name)) return;
    health -= 1;
    if (damage_audio && hit) damage_audio->PlayOneShot(hit);
}

void Damage_car::OnTriggerExit(fc::Collider& other) {
    auto it = touching_.find(other.GetInstanceID());
    // Dropped at zero, so touching the same object again later costs another point.
    if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
}

void Damage_car::Update() {
    // 200 does not burn yet, 199 does; oneshot keeps later frames from adding more fires.
    if (health < kBurning && !oneshot) {
        if (const fc::Prefab fire = fc::Resources::Load(Assets::FireFx)) {
            fc::GameObject* fx =
                fire.Instantiate(transform().position() + fc::Vector3(0, 0, 2), fc::Quaternion::identity());
            fx->transform().SetParent(&transform(), true);
        }
        oneshot = true;
    }
    // Vehicles other than the player's stop here: they can burn, but neither move the bar nor
    // explode from lost health.
    if (!control || !cameras || control->name_car != cameras->name_car) return;
    if (control->life_bar)
        control->life_bar->transform().setLocalScale(
            {static_cast<float>(health) / static_cast<float>(kFullHealth), 0.5f, 1.0f});
    // Health stays negative, so an open panel is what blocks another explosion next frame.
    if (health < 0 && !control->Replay && !control->Quit && (!control->end_menu || !control->end_menu->activeSelf())) {
        GameOver();
        // The wreck is played again at once (the combat side would store its weapons here first).
        control->ButtonReplay();
    }
}

}  // namespace firecity
