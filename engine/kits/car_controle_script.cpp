/*
 * Polls speed and hand brake each frame; sideways sliding adds nothing to the speed, and 10 m/s
 * ahead reads 36.
 */
#include "engine/kits/car_controle_script.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace fc {

void CarControleScript::Update() {
    if (const Rigidbody* body = GetComponent<Rigidbody>())
        currentSpeed = Vector3::Dot(body->velocity(), transform().forward()) * 3.6f;
    braked = Input::GetAxis(brakeAxisName) > 0.5f || Input::GetKey(handBrakeKey);
}

}  // namespace fc
