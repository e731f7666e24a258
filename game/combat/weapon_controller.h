#pragma once
// A row of weapons carried on an arm: the player's body carries seven (slot 4
// is the flare gun, whose hits show "GlobalFire"), each bot its own set. The
// current weapon fires while isFire is held (SetFire, bound to the fire
// control). The player's holder loads its spare magazines from the store
// ("w1" + location ... "w7" + location) when it is created; add it before the
// PlayerController, which then makes sure slot 0 has a spare magazine (the
// load is idempotent, so either order ends the same).
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class Weapon;

class WeaponController : public fc::Component {
public:
    static constexpr int kPlayerSlots = 7;
    static constexpr int kFlareSlot = 4;

    bool isBot = false;
    std::vector<fc::Ref<Weapon>> weapons;
    int defaultWeaponId = 0;
    fc::Ref<fc::Transform> arm;
    fc::Ref<fc::Transform> armRotator;
    int currentWeaponId = 0;
    bool isFire = false;
    fc::Ref<fc::GameObject> fireFlare;

    void SetFire(bool on) { isFire = on; }
    void Fire();
    void ChangeWeaponTo(int id);
    void ChangeWeaponToZERO();
    void ArtTo(fc::Vector3 point);

    Weapon* Current() const;
    Weapon* At(int slot) const;
    // The stored spare magazines, read once (the player's holder only).
    void LoadStoredMagazines();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool loaded_ = false;
};

}  // namespace firecity
