/*
 * Answers questions about the game scene for the combat code and applies small changes to it. The
 * scene lookups run afresh on each call and keep nothing between calls, so an object missing from
 * the scene gives false, null or no effect.
 */
#include "game/combat/combat_world.h"

#include "engine/scene/world.h"
#include "game/city/ai_car.h"
#include "game/combat/combat_links.h"
#include "game/combat/game_controller.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/firetruck/control.h"
#include "game/firetruck/damage_car.h"
#include "game/flow/fader.h"
#include "game/flow/object_names.h"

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

GameController* SceneGameController() {
    fc::GameObject* go = fc::GameObject::Find(Names::GameController);
    return go != nullptr ? go->GetComponent<GameController>() : nullptr;
}

PlayerController* PlayerCharacter() {
    fc::GameObject* body = fc::GameObject::Find(Names::FPSController);
    return body != nullptr ? body->GetComponent<PlayerController>() : nullptr;
}

// The object's own component wins over one found on a parent.
Player* HealthOf(fc::GameObject& go) {
    if (auto* p = go.GetComponent<Player>()) return p;
    return go.GetComponentInParent<Player>();
}

// Only the first kind found is hurt. Gun hits on a traffic car compound: a speed of 10 becomes 15,
// then 22.5.
bool HurtVehicle(fc::GameObject& go, int damage, bool gunHit) {
    if (auto* traffic = go.GetComponent<Ai_Car>()) {
        traffic->health -= damage;
        if (gunHit) traffic->speedMove *= 1.5f;
        return true;
    }
    if (auto* own = go.GetComponent<Damage_car>()) {
        own->health -= damage;
        return true;
    }
    if (auto* other = go.GetComponent<CarHealth>()) {
        other->setCarHealth(other->carHealth() - damage);
        if (gunHit) other->OnGunHit();
        return true;
    }
    return false;
}

// 12.9 gives 12 and -0.9 gives 0. The value must fit an int, as the cast is undefined beyond that
// range.
int Truncate(float damage) {
    return static_cast<int>(damage);
}

}  // namespace firecity::combat
