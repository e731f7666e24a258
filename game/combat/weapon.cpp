/*
 * Carries a weapon from trigger to impact to reload, for the player and for bots. Fire starts the
 * FireAction coroutine, which shoots through FireType, waits shootDelay, takes one round off and
 * starts WeaponRecharge once the magazine is empty. canFire is the lock between them: it drops at
 * the shot and returns after the delay or a successful reload. bulletsInMag counts loaded rounds,
 * while bulletsMag counts whole spare magazines. Update just runs the visual side: the minigun's
 * spin, the muzzle flash and the flare.
 */
#include "game/combat/weapon.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "game/combat/aim.h"
#include "game/combat/combat_world.h"
#include "game/combat/player.h"
#include "game/combat/w_granade.h"
#include "game/combat/weapon_controller.h"
#include "game/flow/object_names.h"

namespace firecity {

using fc::Vector3;

namespace {

// What a shot struck: a collider on an untagged part (a traffic car's solid body, whose tagged
// trigger the rays look past) speaks for the nearest tagged object above it.
fc::GameObject& Struck(fc::GameObject& hit) {
    // The search starts at the hit object itself, and falls back on it when nothing up the chain
    // has a tag.
    for (fc::Transform* t = &hit.transform(); t != nullptr; t = t->parent())
        if (!t->gameObject().CompareTag(fc::GameObject::kUntagged)) return t->gameObject();
    return hit;
}

// A whole number from lo included to hi excluded; an empty range gives lo.
int Roll(int lo, int hi) {
    // An energy below 4 gives a bonus of 0 in RayShot; the range is then empty and the damage is
    // exactly energy.
    return hi > lo ? fc::Random::Range(lo, hi) : lo;
}

// The result is not normalised: its length can reach about 1.73, at a corner of the cube.
Vector3 RandomUnitCube() {
    const float a = fc::Random::Range(-1.0f, 1.0f);
    const float b = fc::Random::Range(-1.0f, 1.0f);
    const float c = fc::Random::Range(-1.0f, 1.0f);
    return {a, b, c};
}

}  // namespace

void Weapon::Start() {
    if (!sound) sound = GetComponent<fc::AudioSource>();
    if (!sanar) sanar = fc::FindObjectOfType<aim>();
}

void Weapon::SetActive(bool on) {
    isActive = on;
    if (weaponObject) weaponObject->SetActive(on);
}

// An empty weapon that is not locked still gets through, so that FireAction can play the recharge
// sound.
void Weapon::Fire() {
    if (isActive && canFire) StartCoroutine(FireAction());
}

std::string Weapon::CountText() const {
    // Spare magazines are shown as rounds: 12 loaded and 3 spare magazines of 30 read "12/90".
    return std::to_string(bulletsInMag) + "/" + std::to_string(bulletsMag * bulletsMagSize);
}

void Weapon::PlayClip(const fc::AudioClipPtr& clip, bool onlyWhenDifferent) {
    if (!sound || !clip) return;
    // With onlyWhenDifferent a clip of the same name stays assigned; playback starts in either
    // case.
    if (!onlyWhenDifferent || !sound->clip || sound->clip->name() != clip->name()) sound->clip = clip;
    sound->Play();
}

fc::RoutineTask Weapon::FireAction() {
    // Leaves before canFire is cleared, so the next press can play the sound again.
    if (bulletsInMag < 1) {
        PlayClip(soundRecharge, false);
        co_return;
    }
    canFire = false;
    if (fireBall && fireP) {
        // Starts the countdown in seconds that Update runs down before it hides fireP.
        _ft_s = _ft_max;
        fireP->transform().Rotate(Vector3::forward(), static_cast<float>(fc::Random::Range(0, 180)));
        fireP->SetActive(true);
    }
    if (hasSound) PlayClip(soundFire, true);
    FireType();
    co_await fc::WaitForSeconds{shootDelay};
    // The round goes after the delay, so CountText still includes it during shootDelay; canFire is
    // false meanwhile, which keeps it from being fired twice.
    bulletsInMag -= 1;
    if (bulletsInMag != 0) {
        canFire = true;
    } else {
        StartCoroutine(WeaponRecharge());
        fc::Debug::Log("recharging...");
    }
}

void Weapon::FireType() {
    // A weaponType other than 1 or 2 does nothing here, though FireAction still uses up a round.
    if (weaponType == 2) {
        ThrowGrenade();
    } else if (weaponType == 1) {
        RayShot();
    }
}

void Weapon::ThrowGrenade() {
    fc::Debug::Log("granade");
    if (!bulletPrefab) return;
    const Vector3 forward = transform().forward();
    const Vector3 from = transform().position();
    fc::GameObject* grenade =
        fc::Instantiate(bulletPrefab, from + forward * (isBot ? 3.0f : 1.0f), transform().rotation());
    if (grenade == nullptr) return;
    if (auto* body = grenade->GetComponent<fc::Rigidbody>()) {
        // The upward push is half of weaponGranade_forceH along the world's vertical axis, so a
        // value of 100 adds 50.
        body->AddForce(forward * weaponGranade_force + Vector3{0, 0.5f, 0} * weaponGranade_forceH);
        grenade->setTag(std::string(Tags::PlayerBullet));
        if (weaponGranade_rotation != 0.0f) body->AddTorque(RandomUnitCube() * weaponGranade_rotation);
    } else {
        grenade->setTag(std::string(Tags::PlayerBullet));
    }
    grenade->transform().LookAt(from + forward * 5.0f);
    if (!isBot) {
        // This mark makes WGranade hurt bots, barrels and traffic; a bot's grenade keeps the
        // default and goes for the player.
        if (auto* g = grenade->GetComponent<WGranade>()) g->byPlayer = true;
    }
}

void Weapon::RayShot() {
    // Each shot adds to the spin that Update lets decay and caps.
    if (isMiniGun) _minigunA += 1.75f;
    Vector3 direction = transform().forward();
    if (!isBot) {
        // The player's shots are steered to the closest listed enemy, measured from the sanar
        // object and not from the weapon. With no enemy listed, and for bots, the shot follows the
        // weapon's forward axis.
        fc::GameObject* chosen = sanar ? closedobj(sanar->enemy, &sanar->gameObject()) : nullptr;
        if (chosen == nullptr) {
            target = nullptr;
        } else {
            target = &chosen->transform();
            const Vector3 to = chosen->transform().position() - transform().position();
            // A target exactly at the weapon's position gives no direction, so forward is kept.
            if (to.sqrMagnitude() > 0.0f) direction = to.normalized();
        }
    }
    // The scatter moves the start of the ray and not its direction, so the spread does not grow
    // with distance.
    const Vector3 origin = transform().position() + direction * 0.25f + RandomUnitCube() * OFFSET;
    fc::RaycastHit hit;
    if (!ShotLine(origin, direction, hit)) return;

    fc::GameObject& struck = Struck(*hit.gameObject);
    // Whole-number division: energy 10 gives a bonus of 2, so the player's hits take 10 or 11,
    // while a bot's hit takes from 5 to 21.
    const int bonus = energy / 4;
    bool handled = false;
    if (!isBot) {
        if (struck.CompareTag(Tags::bot) || struck.CompareTag(Tags::barrel)) {
            if (Player* p = combat::HealthOf(struck)) p->health -= Roll(energy, energy + bonus);
            if (struck.CompareTag(Tags::bot)) combat::RaiseAggression();
            handled = true;
        } else if (struck.CompareTag(Tags::tagcar)) {
            combat::HurtVehicle(struck, Roll(energy, energy + bonus), true);
            combat::RaiseAggression();
            handled = true;
        }
    } else if (struck.CompareTag(Tags::Player)) {
        // At the wheel the player's health is spared, yet the screen still flashes.
        if (!combat::PlayerAtTheWheel()) {
            if (Player* p = combat::HealthOf(struck)) p->health -= Roll(energy / 2, bonus + 2 * energy);
        }
        combat::FlashScreen();
        handled = true;
    }
    // The flare marks shots that landed on something other than a target handled above, such as a
    // wall.
    if (handled || !isFlare) return;
    // Counted in frames, not seconds; a further hit of this kind starts the count afresh.
    flareTime = kFlareFrames;
    if (wp && wp->fireFlare) {
        if (!wp->fireFlare->activeSelf()) wp->fireFlare->SetActive(true);
        wp->fireFlare->transform().setPosition(hit.point);
    }
}

// A trigger stops the shot when it belongs to a bot, barrel, traffic car or the player; other
// triggers are passed through, so an invisible zone cannot swallow it. When false is returned, hit
// is left as it was.
bool Weapon::ShotLine(Vector3 origin, Vector3 direction, fc::RaycastHit& hit) {
    for (const fc::RaycastHit& h : fc::Physics::RaycastAll(origin, direction, kRayLength)) {
        if (h.gameObject == nullptr) continue;
        if (h.collider != nullptr && h.collider->isTrigger) {
            const fc::GameObject& struck = Struck(*h.gameObject);
            if (!struck.CompareTag(Tags::bot) && !struck.CompareTag(Tags::barrel) && !struck.CompareTag(Tags::tagcar) &&
                !struck.CompareTag(Tags::Player))
                continue;
        }
        hit = h;
        return true;
    }
    return false;
}

fc::GameObject* Weapon::closedobj(const std::vector<fc::Ref<fc::GameObject>>& list, const fc::GameObject* reference) {
    std::vector<fc::GameObject*> live;
    for (const auto& entry : list)
        if (entry) live.push_back(entry.get());
    if (live.empty()) return nullptr;
    // The random pick stands when there is no reference, or when nothing lies within 100 units of
    // it, since the squared distance must be below 10000 to replace it.
    fc::GameObject* best = live[static_cast<size_t>(fc::Random::Range(0, static_cast<int>(live.size())))];
    if (reference == nullptr) return best;
    const Vector3 from = reference->transform().position();
    float bestDistance = 10000.0f;
    for (fc::GameObject* go : live) {
        const float d = (go->transform().position() - from).sqrMagnitude();
        if (d < bestDistance) {
            best = go;
            bestDistance = d;
        }
    }
    return best;
}

// Fills the magazine without spending a spare one, but needs at least one spare to do so.
void Weapon::WeaponFix() {
    if (bulletsMag > 0) {
        bulletsInMag = bulletsMagSize;
        if (gameObject().name() == "w4") fc::Debug::LogError("bulletsInMag");
    }
}

// Gives the same ammunition result as WeaponRecharge at once, with no sound, animation or wait.
// Without a spare magazine nothing changes.
void Weapon::WeaponRechargeNow() {
    if (bulletsMag < 1) return;
    bulletsMag -= 1;
    canFire = true;
    bulletsInMag = bulletsMagSize;
    fc::Debug::LogError("Recharged!!!");
}

fc::RoutineTask Weapon::WeaponRecharge() {
    canFire = false;
    recharging = true;
    if (hasSound) PlayClip(soundRecharge, true);
    // Restored at the end, because the small steps down and up need not cancel exactly in floating
    // point.
    const Vector3 rest = transform().localPosition();
    const float half = rechargeDelay * 0.5f;
    // With rechargeDelay 2 the weapon sinks in about five steps of 0.05 and rises in as many; at
    // 0.1 seconds a step the movement takes about one second.
    const float stepY = 0.05f * rechargeDelay * 0.5f;
    // A delay of zero or less has no animation (and no endless loop).
    const float advance = rechargeDelay / 10.0f;
    for (const float sign : {-1.0f, 1.0f}) {
        for (float i = 0; advance > 0.0f && i < half; i += advance) {
            transform().setLocalPosition(transform().localPosition() + Vector3{0, sign * stepY, 0});
            co_await fc::WaitForSeconds{rechargeDelay / 20.0f};
        }
    }
    transform().setLocalPosition(rest);
    // With no spare magazine canFire stays false, so the weapon remains locked until new stock
    // arrives, for example through Shop::Buy.
    if (bulletsMag >= 1) {
        bulletsMag -= 1;
        canFire = true;
        bulletsInMag = bulletsMagSize;
        recharging = false;
    }
}

void Weapon::Update() {
    if (isActive) {
        if (isMiniGun) {
            // The spin loses 1.5 percent a frame, so 10 becomes 9.85 and then about 9.70, and it
            // is capped before it is used.
            _minigunA = std::min(_minigunA * 0.985f, MiniGun_speed);
            if (MiniGun_gun) MiniGun_gun->Rotate(Vector3::up(), _minigunA);
        }
        if (fireBall && _ft_s > 0.0f) {
            _ft_s -= fc::Time::deltaTime();
            if (_ft_s <= 0.0f && fireP) fireP->SetActive(false);
        }
    }
    // Stands outside the isActive block, so a flare still burns out after the weapon has been put
    // away.
    if (!isFlare) return;
    if (flareTime > 0) {
        flareTime -= 1;
    } else if (wp && wp->fireFlare && wp->fireFlare->activeSelf()) {
        wp->fireFlare->SetActive(false);
    }
}

}  // namespace firecity
