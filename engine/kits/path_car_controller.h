#pragma once
// Stand-in for a path-following car controller: drives a car along a chain
// of points (the children of `path`, in order, looping) with its four wheel
// colliders. Each physics step it steers the front wheels towards the next
// point, counts the point as reached within `nodeReach` metres, and drives
// the rear wheels with maxTorque while under topSpeed.
//
// Others may hold it back: while `isBreaking` is set (a brake zone on the
// path sets it) the rear wheels' brake torque is left to whoever set it, and
// while `inSector` says the zone brakes it now there is no drive either, so
// through a zone the car keeps to the zone's speed. Otherwise it works its
// rear brakes itself. currentSpeed is km/h along the car's
// forward axis, negative backwards.
#include "engine/scene/component.h"

namespace fc {

class Rigidbody;
class WheelCollider;

class PathCarController : public Component {
public:
    Ref<Transform> path;  // its children are the points, in order
    Ref<WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
    float maxSteer = 30.0f;    // degrees
    float maxTorque = 300.0f;  // N m per rear wheel
    float topSpeed = 40.0f;    // km/h
    float nodeReach = 4.0f;    // metres
    int currentNode = 0;

    float currentSpeed = 0.0f;
    bool inSector = false;
    bool isBreaking = false;

    void FixedUpdate() override;

    // The point being driven to, or null without a path.
    Transform* Target() const;

private:
    Rigidbody* Body() const;
};

}  // namespace fc
