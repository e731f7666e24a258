#include "game/combat/health_pack.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/combat/combat_world.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/flow/fader.h"
#include "game/flow/object_names.h"

namespace firecity {

void HealthPack::Start() {
    if (PlayerController* pc = fc::FindObjectOfType<PlayerController>()) player = &pc->gameObject();
}

void HealthPack::OnTriggerEnter(fc::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Player)) return;
    // Packs made while the player drives do not find the hidden body when they start: the body that
    // walks in is the player's.
    if (!player) player = &other.gameObject();
    NearPlayer();
}

void HealthPack::NearPlayer() {
    // Two of the body's colliders entering in one step take it once.
    if (taken_) return;
    taken_ = true;
    if (fc::GameObject* snd = fc::GameObject::Find(Names::sndHealthPack)) {
        if (auto* source = snd->GetComponent<fc::AudioSource>()) source->Play();
    }
    if (fader* f = fc::FindObjectOfType<fader>()) f->StartFadeGreen();
    Player* health = player ? player->GetComponent<Player>() : nullptr;
    if (health != nullptr) health->health = std::min(health->health + addH, kMaxHealth);
    fc::Destroy(gameObject());
}

}  // namespace firecity
