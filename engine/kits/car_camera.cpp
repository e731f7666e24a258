#include "engine/kits/car_camera.h"

#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace fc {

void CarCamera::OnEnable() {
    Follow(true);
}

void CarCamera::LateUpdate() {
    Follow(false);
}

void CarCamera::Follow(bool snap) {
    const Transform* car = playerCar.get();
    if (car == nullptr) return;
    Transform& self = transform();
    const float dt = Time::deltaTime();

    // Only the heading and the height lag behind; the distance holds, so the
    // car never leaves the frame however fast it turns.
    const Vector3 carPos = car->position();
    const float wantedAngle = car->eulerAngles().y;
    const float wantedHeight = carPos.y + height;
    const float angle = snap ? wantedAngle : Mathf::LerpAngle(self.eulerAngles().y, wantedAngle, rotationDamping * dt);
    const float y = snap ? wantedHeight : Mathf::Lerp(self.position().y, wantedHeight, heightDamping * dt);

    Vector3 pos = carPos - Quaternion::Euler(0.0f, angle, 0.0f) * Vector3::forward() * distance;
    pos.y = y;
    self.setPosition(pos);
    self.LookAt(carPos + Vector3::up() * heightOffset);
}

}  // namespace fc
