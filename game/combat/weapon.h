#pragma once
// One weapon of a holder (WeaponController). Type 1 casts a hit ray with a
// small random spread, type 2 throws a grenade body (bulletPrefab, with a
// WGranade). A shot is taken off the magazine after shootDelay; an empty
// magazine reloads from a spare one with a short lowering and raising of the
// weapon; with no spare left the weapon stays blocked until the weapon shop
// refills it (Shop::Buy, WeaponRechargeNow).
//
// The player's ray shots turn toward the nearest bot or traffic car in the aim
// sensor (closedobj). Slot 4 of the player's holder shows the holder's hit
// flare where its shots land.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace fc {
class AudioSource;
}

namespace firecity {

class WeaponController;
class aim;

class Weapon : public fc::Component {
public:
    bool isBot = false;
    bool hasSound = false;
    bool isActive = false;
    bool canFire = true;
    std::string weaponName;
    int energy = 0;
    int bulletsInMag = 0;
    int bulletsMag = 0;
    int bulletsMagSize = 0;
    float shootDelay = 0.0f;
    float rechargeDelay = 0.0f;
    fc::Ref<fc::GameObject> weaponObject;
    fc::Ref<fc::AudioSource> sound;
    fc::AudioClipPtr soundFire, soundRecharge;
    int weaponType = 0;  // 1 ray, 2 grenade
    float weaponGranade_force = 0.0f;
    float weaponGranade_forceH = 0.0f;
    float weaponGranade_rotation = 0.0f;
    fc::Prefab bulletPrefab;
    bool isFlare = false;
    fc::Ref<WeaponController> wp;
    int flareTime = 0;
    float OFFSET = 0.0f;
    bool recharging = false;
    bool isMiniGun = false;
    fc::Ref<fc::Transform> MiniGun_gun;
    float MiniGun_speed = 0.0f;
    float _minigunA = 0.0f;
    bool fireBall = false;
    fc::Ref<fc::GameObject> fireP;
    float _ft_s = 0.0f;
    float _ft_max = 0.1f;
    fc::Ref<aim> sanar;
    fc::Ref<fc::Transform> target;

    static constexpr float kRayLength = 100.0f;
    static constexpr int kFlareFrames = 10;

    void SetActive(bool on);
    void Fire();
    void FireType();
    // The entry nearest to reference (squared distance under 10000), starting
    // from a random live one; null when the list has no live entry.
    static fc::GameObject* closedobj(const std::vector<fc::Ref<fc::GameObject>>& list, const fc::GameObject* reference);
    // What a ray shot from origin along direction strikes first: anything solid, or the zone of
    // something a shot can hurt (a cop's body is a trigger). Other zones (a pickup's, a fire
    // site's, a mission marker's) show nothing in the way and let it through.
    static bool ShotLine(fc::Vector3 origin, fc::Vector3 direction, fc::RaycastHit& hit);
    void WeaponFix();
    void WeaponRechargeNow();
    fc::RoutineTask FireAction();
    fc::RoutineTask WeaponRecharge();

    // The count a HUD shows: shots in the magazine / shots in the spare magazines.
    std::string CountText() const;

    void Start() override;
    void Update() override;

private:
    void ThrowGrenade();
    void RayShot();
    void PlayClip(const fc::AudioClipPtr& clip, bool onlyWhenDifferent);
};

}  // namespace firecity
