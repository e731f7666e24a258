#include "game/combat/combat_world.h"

#include "engine/scene/world.h"
#include "game/combat/combat_tags.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/firetruck/control.h"
#include "game/flow/fader.h"

namespace firecity::combat {

bool PlayerAtTheWheel() {
    const Control* control = fc::FindObjectOfType<Control>();
    return control != nullptr && control->by_auto_btn && control->by_auto_btn->activeSelf();
}

void RaiseAggression() {
    if (Control* control = fc::FindObjectOfType<Control>()) control->aggression += 1;
}

void FlashScreen() {
    if (fader* f = fc::FindObjectOfType<fader>()) f->StartFade();
}

PlayerController* PlayerCharacter() {
    fc::GameObject* body = fc::GameObject::Find(CombatNames::FPSController);
    return body != nullptr ? body->GetComponent<PlayerController>() : nullptr;
}

Player* HealthOf(fc::GameObject& go) {
    if (auto* p = go.GetComponent<Player>()) return p;
    return go.GetComponentInParent<Player>();
}

int Truncate(float damage) {
    return static_cast<int>(damage);
}

}  // namespace firecity::combat
