#pragma once
// A fire site. Each site is a parent object holding this component's object
// and the fire's particle effects. The driving controller lights a site by
// showing it; while water touches it, it loses the jet's power once a second,
// and below zero it goes out and counts once against the mission.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace fc {
class ParticleSystem;
}

namespace firecity {

class Control;

class firebar : public fc::Component {
public:
    firebar();

    float health = 0.0f;
    float starthealth = 0.0f;
    float maxhealth = 0.0f;
    fc::Ref<Control> cc;
    std::vector<fc::Ref<fc::ParticleSystem>> fireelement;
    bool damage = false;  // water touched the fire in this frame's physics
    float timer = 0.0f;   // seconds since the last reduction
    fc::Ref<fc::GameObject> firehealth;
    fc::Ref<fc::GameObject> missiontext;
    std::vector<fc::Ref<fc::GameObject>> particleFireActive;
    bool minus = false;  // put out and counted

    // Hides the mission text after a while.
    fc::RoutineTask Mission();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerStay(fc::Collider& other) override;

private:
    void Light();
    void PutOut();
    int bornFrame_ = 0;
    bool bornShown_ = false;
};

}  // namespace firecity
