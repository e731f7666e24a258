#pragma once
// The helicopter's gun. When a collider tagged "Player" comes into its
// trigger while it can fire, it spawns bulletPrefab ten metres back along
// firepoint's forward direction and throws it at the player with an impulse
// of 10 to 49; then it needs 40 frames, and a new entry of the player, before
// the next shot. What the projectile does on impact is the template's affair.
//
// The grenade fields are kept for the scene but the gun does not read them.
// Like the helicopter's flight, its throws draw from a sequence of its own.
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class helicfire : public fc::Component {
public:
    static constexpr int kCoolDownFrames = 40;
    static constexpr const char* kFireLog = "Fire";
    static constexpr const char* kCanFireLog = "CanFire";

    fc::Prefab bulletPrefab;
    float weaponGranade_force = 0.0f;
    float weaponGranade_forceH = 0.0f;
    float weaponGranade_rotation = 0.0f;
    bool canFire = false;
    fc::Ref<fc::Transform> firepoint;
    int i = 0;  // frames until the next shot may start
    bool isActive = false;
    fc::Vector3 force;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fc::Collider& other) override;

private:
    fc::RandomStream draws_;
};

}  // namespace firecity
