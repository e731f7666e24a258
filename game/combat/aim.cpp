/*
 * Keeps `enemy` in step with the bots and traffic cars inside the trigger: entering adds an object
 * unless it is already listed, leaving erases it.
 */
#include "game/combat/aim.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/flow/object_names.h"

namespace firecity {
namespace {

bool IsEnemy(const fc::Collider& c) {
    return c.CompareTag(Tags::bot) || c.CompareTag(Tags::tagcar);
}

}  // namespace

void aim::OnTriggerEnter(fc::Collider& other) {
    if (!IsEnemy(other)) return;
    fc::Debug::Log("Findone");
    fc::GameObject* go = &other.gameObject();
    // An object with several colliders enters several times; this check keeps it to one entry.
    // haveone tells whether the latest arrival was already listed, not whether the list holds
    // something.
    haveone = std::any_of(enemy.begin(), enemy.end(), [go](const fc::Ref<fc::GameObject>& e) { return e.get() == go; });
    if (!haveone) enemy.emplace_back(go);
}

void aim::OnTriggerExit(fc::Collider& other) {
    if (!IsEnemy(other)) return;
    fc::Debug::Log("Exit");
    fc::GameObject* go = &other.gameObject();
    std::erase_if(enemy, [go](const fc::Ref<fc::GameObject>& e) { return e.get() == go; });
}

}  // namespace firecity
