/*
 * Turns falling health into a fire and then an explosion. Start takes the initial health from the
 * Player component beside it, FixedUpdate polls that component, and Explossion deals the damage
 * and destroys the object. Damage has to go to the Player component, because the health field here
 * is a copy that is overwritten at each poll.
 */
#include "game/combat/wbarrel.h"

#include "engine/scene/world.h"
#include "game/combat/combat_world.h"
#include "game/combat/game_controller.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/flow/object_names.h"

namespace firecity {

void Wbarrel::Start() {
    player = combat::PlayerCharacter();
    gm = fc::FindObjectOfType<GameController>();
    // The health component may not have started yet; its starting health is what counts.
    if (auto* p = GetComponent<Player>()) {
        p->InitHealth();
        health = starthealth = static_cast<float>(p->health);
    }
}

void Wbarrel::FixedUpdate() {
    if (exploded_) return;
    const auto* p = GetComponent<Player>();
    if (p == nullptr) return;
    health = static_cast<float>(p->health);
    // A starting health of 100 puts the threshold at about 66.7, so 67 shows no fire and 66 does.
    if (health < starthealth / 1.5f && fxfire && !fxfire->activeSelf()) fxfire->SetActive(true);
    if (health <= 0.0f) Explossion();
}

void Wbarrel::Explossion() {
    if (exploded_) return;
    exploded_ = true;
    const fc::Vector3 at = transform().position();
    if (postEffect) fc::Instantiate(postEffect, at, fc::Quaternion::identity());
    if (explSnd) fc::Instantiate(explSnd, at, fc::Quaternion::identity());
    for (const char* tag : {Tags::Player, Tags::bot}) {
        for (fc::GameObject* go : fc::GameObject::FindGameObjectsWithTag(tag)) {
            const float d = fc::Vector3::Distance(at, go->transform().position());
            // Past the radius the factor (radius - d) would turn negative and the subtraction
            // below would add health.
            if (d >= radius) continue;
            if (Player* hit = combat::HealthOf(*go)) hit->health -= combat::Truncate((radius - d) * energy);
        }
    }
    fc::Destroy(gameObject());
}

}  // namespace firecity
