#pragma once
// Stand-in for the vehicle chase camera: sits behind and above the followed
// vehicle and eases after it. Switched on and off with enabled; switched on,
// it starts right behind the vehicle instead of easing in from wherever the
// camera was (which may be inside a building).
#include "engine/scene/component.h"

namespace fc {

class CarCamera : public Component {
public:
    Ref<Transform> playerCar;
    float distance = 10.0f;
    float height = 4.36f;
    float heightOffset = 1.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Follow(bool snap);
};

}  // namespace fc
