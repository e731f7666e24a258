#pragma once
// A water pickup: faces the player's vehicle and refills its tank by 500
// when the vehicle drives into it.
#include "engine/scene/component.h"

namespace firecity {

class Control;

class Coin : public fc::Component {
public:
    float _y = 0.0f;  // start height
    fc::Ref<Control> cc;
    fc::Ref<fc::GameObject> player;  // the object named "Car_player"
    float _a = 0.0f;
    int addMoney = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fc::Collider& other) override;
};

}  // namespace firecity
