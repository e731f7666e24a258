/*
 * Takes a grenade from its fuse to its blast. Start launches the Fuse coroutine; the end of the
 * wait or a contact leads to Explossion, where exploded_ lets just the first call through. The
 * blast goes tag by tag through InBlast, which finds the objects in range, works out the falloff
 * and leaves the effect to the function it is given. The grenade's own object is destroyed last.
 */
#include "game/combat/w_granade.h"

#include "engine/scene/world.h"
#include "game/combat/combat_world.h"
#include "game/combat/game_controller.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/flow/object_names.h"

namespace firecity {
namespace {

// Calls hurt(object, damage) for every active object with the tag within radius of the centre.
template <class F>
void InBlast(const char* tag, fc::Vector3 centre, float radius, float energy, F&& hurt) {
    for (fc::GameObject* go : fc::GameObject::FindGameObjectsWithTag(tag)) {
        const float d = fc::Vector3::Distance(centre, go->transform().position());
        // With radius 10 and energy 5, an object 4 units away takes (10 - 4) x 5 = 30, and one
        // exactly at the radius is not touched.
        if (d < radius) hurt(*go, (radius - d) * energy);
    }
}

void HurtHealth(fc::GameObject& go, float damage) {
    if (Player* p = combat::HealthOf(go)) p->health -= combat::Truncate(damage);
}

void HurtCar(fc::GameObject& go, int damage) {
    combat::HurtVehicle(go, damage, false);
}

}  // namespace

void WGranade::Start() {
    player = combat::PlayerCharacter();
    gm = fc::FindObjectOfType<GameController>();
    StartCoroutine(Fuse());
}

fc::RoutineTask WGranade::Fuse() {
    co_await fc::WaitForSeconds{delay};
    Explossion();
}

// A grenade without isBullet ignores contacts and waits for its fuse.
void WGranade::OnCollisionEnter(fc::Collision&) {
    if (isBullet) Explossion();
}

void WGranade::Explossion() {
    if (exploded_) return;
    exploded_ = true;
    const fc::Vector3 at = transform().position();
    if (postEffect) fc::Instantiate(postEffect, at, fc::Quaternion::identity());
    if (explSnd) fc::Instantiate(explSnd, at, fc::Quaternion::identity());
    if (byPlayer) {
        InBlast(Tags::bot, at, radius, energy, HurtHealth);
        InBlast(Tags::barrel, at, radius, energy, HurtHealth);
        InBlast(Tags::tagcar, at, radius, energy,
                [](fc::GameObject& go, float damage) { HurtCar(go, combat::Truncate(damage)); });
        InBlast(Tags::car, at, radius, energy,
                [](fc::GameObject& go, float damage) { HurtCar(go, combat::Truncate(damage)); });
    } else {
        // The quarter is applied to energy before the falloff: radius 10, energy 5 and distance 4
        // give 6 x 1.25 = 7.5 before the conversion to a whole number.
        InBlast(Tags::Player, at, radius, energy * 0.25f, [](fc::GameObject& go, float damage) {
            // A driver loses no health here; the blast reaches the vehicle through the car tag
            // below.
            if (combat::PlayerAtTheWheel()) return;
            Player* p = combat::HealthOf(go);
            if (p == nullptr) return;
            p->health -= combat::Truncate(damage);
            if (p->health <= 0) {
                if (PlayerController* pc = combat::PlayerCharacter()) pc->mission_Kills -= 1;
            }
        });
        // The falloff damage is ignored, so a car anywhere within the radius takes the flat 10.
        InBlast(Tags::car, at, radius, 1.0f, [](fc::GameObject& go, float) { HurtCar(go, kBotGrenadeCarDamage); });
    }
    fc::Destroy(gameObject());
}

}  // namespace firecity
