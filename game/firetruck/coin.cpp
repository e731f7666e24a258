#include "game/firetruck/coin.h"

#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/firetruck/control.h"
#include "game/flow/object_names.h"

namespace firecity {

void Coin::Start() {
    _y = transform().position().y;
    player = fc::GameObject::Find(Names::CarPlayer);
    cc = fc::FindObjectOfType<Control>();
    transform().Rotate({90.0f, 0.0f, 0.0f});
}

void Coin::Update() {
    if (player) transform().LookAt(player->transform());
}

void Coin::OnTriggerEnter(fc::Collider& other) {
    if (other.gameObject().name() != Names::CarPlayer) return;
    if (!cc) cc = fc::FindObjectOfType<Control>();
    // No cap at the tank size: a pickup always adds its full amount.
    if (cc) cc->waterbarcurrent += 500.0f;
    fc::Destroy(gameObject());
}

}  // namespace firecity
