#pragma once
// A gun turret's gun. When a collider tagged "Player" comes into its trigger
// while it can fire, the turret's head (firepoint's parent) turns to the
// player and a bulletPrefab is spawned ten metres back along firepoint's
// forward direction and pushed once with
// firepoint.forward x -weaponGranade_force + (0, 0.5, 0) x weaponGranade_forceH,
// spinning by weaponGranade_rotation if that is not 0. Then 40 frames of
// cool-down, counted only while the turret's base (the parent's Rigidbody)
// stands kinematic: once the base has been knocked loose the gun never fires
// again and drops its own Rigidbody. isActive comes from the scene.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace firecity {

class fireturrel : public fc::Component {
public:
    static constexpr int kCoolDownFrames = 40;
    static constexpr const char* kFireLog = "Fire";

    fc::Prefab bulletPrefab;
    float weaponGranade_force = 0.0f;
    float weaponGranade_forceH = 0.0f;
    float weaponGranade_rotation = 0.0f;
    bool canFire = false;
    fc::Ref<fc::Transform> firepoint;
    int i = 0;  // frames until the next shot may start
    bool isActive = false;

    // True once the base has been knocked loose: the gun is done for good.
    bool knockedLoose() const { return knockedLoose_; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fc::Collider& other) override;

private:
    bool knockedLoose_ = false;
};

}  // namespace firecity
