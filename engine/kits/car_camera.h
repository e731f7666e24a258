#pragma once
// Stand-in for the vehicle chase camera: sits behind and above the followed
// vehicle and eases after it. Switched on and off with enabled; switched on,
// it starts right behind the vehicle instead of easing in from wherever the
// camera was (which may be inside a building).
//
// It keeps out of what stands still: when a static collider (a wall, a post,
// a trunk) lies between the vehicle and where the camera would be, the camera
// comes in to just short of it at once and eases back out once the way is
// clear, so it neither sits inside the obstacle nor jumps back and forth.
// Moving bodies (other cars, people) only crossing the view do not push it
// in, but it never stands inside one: a car or a body where the camera would
// be draws it in in front of it as a wall does. Its look only reads the
// physics world; the simulation is left exactly as it was. A ViewBlocker is
// kept out of the same way: a ball the view must not enter that is no
// collider, for what nothing else may bump into (the leafy top of a tree).
//
//   crown->AddComponent<fc::ViewBlocker>()->radius = 1.8f;
#include <vector>

#include "engine/scene/component.h"

namespace fc {

// A ball about its object's position, radius in metres, that the chase camera keeps out of.
class ViewBlocker : public Component {
public:
    float radius = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Every enabled blocker on an active object.
    static const std::vector<ViewBlocker*>& All();
    static void Reset();

    // Where the ball is: its object's position, worked out again only after
    // the object (or one of its parents) moved; most blockers never move.
    Vector3 centre() const;

private:
    mutable Vector3 centre_;
    mutable unsigned centreVersion_ = 0;
    mutable bool centreKnown_ = false;
};

class CarCamera : public Component {
public:
    Ref<Transform> playerCar;
    float distance = 10.0f;
    float height = 4.36f;
    float heightOffset = 1.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    bool keepClear = true;
    float clearance = 0.4f;     // m kept between the camera and an obstacle
    float nearest = 2.0f;       // m: it never comes closer to the look point than this
    float easeOutSpeed = 4.0f;  // m/s back out once the way is clear

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Follow(bool snap);
    // How far from the look point along dir (unit) the camera may stand, up to want.
    float ClearDistance(Vector3 from, Vector3 dir, float want) const;

    float reach_ = -1.0f;  // the distance shown last frame; below zero before the first
    float y_ = 0.0f;       // the eased height, before any drawing in
};

}  // namespace fc
