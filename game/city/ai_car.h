#pragma once
// A traffic car. Its navigation agent drives it to `target`, a car spawn
// point; each spawn point it passes through sends it on to one of that
// point's `next` points, drawn at random. A point that is the stop line of a
// crossing (it carries a traffic node) holds the car while the node's light
// shows red. Weapons lower `health`; at zero or below the car explodes. The
// player's vehicle touching it costs the player five points.
//
// The car's model carries it beside a NavMeshAgent and a trigger on the same
// object; the spawner (Res_Car) sets `target` before the car starts.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {
class NavMeshAgent;
}

namespace firecity {

class Control;
class Waypoint;

class Ai_Car : public fc::Component {
public:
    fc::Vector3 target;
    int health = 150;
    float speedMove = 0.1f;  // raised by gun hits; the agent's own speed moves the car
    fc::Ref<Control> cc;
    fc::Ref<fc::NavMeshAgent> agent;

    // The stop line the car waits at while its light is red; null while driving.
    fc::Ref<Waypoint> stopLine;

    static constexpr int kColliderDamage = 3;
    static constexpr int kTouchPenalty = -5;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fc::Collider& other) override;

private:
    void Drive(fc::Vector3 to);
    void Explode();
};

}  // namespace firecity
