#pragma once
// The water jet as a player sees it: a stream of droplets in an arc from the
// nozzle, a mist around it, and a splash where it lands. JetSplash sits on the
// jet's effect object (fx_water, shown while spraying); each frame it follows
// the droplets' flight from the nozzle until it meets something and keeps the
// splash there.
//
//   auto* splash = jet->AddComponent<JetSplash>();
//   splash->splash = splashObject; splash->speed = 18; splash->ownBody = truckBody;
#include "engine/scene/component.h"

namespace fc {
class Rigidbody;
}

namespace firecity::content {

class JetSplash : public fc::Component {
public:
    fc::Ref<fc::GameObject> splash;  // an object with a looping splash effect
    fc::Ref<fc::Rigidbody> ownBody;  // the vehicle the jet sits on; its colliders are looked past
    float speed = 18.0f;             // the droplets' speed out of the nozzle, m/s
    float gravity = 9.81f;           // how hard they fall, m/s^2
    float flight = 1.6f;             // seconds of flight followed at most

    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace firecity::content
