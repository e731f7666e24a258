#pragma once
// A pedestrian. Each frame it takes one walking step through its character
// controller: straight on in its facing, or, while `move` is set, towards the
// spawn point it chose (it slows near it and stops heading for it within
// targetDistance). Touching a spawn point more than targetDistance + 1 away
// while not heading anywhere, it picks that point one time in ten. Farther
// than lifeDistance from its spawner it frees its slot and is removed. The
// animator's "Speed_f" is 0.2 while it walks and 0 on the step it arrives.
//
// It keeps to the pavement: with keepToKerb set, a walker standing on the
// ground that finds a drop of more than kKerbDrop just ahead (a kerb down to
// the road) or that walked into a wall on its last step turns aside to walk
// along the edge (back the way it came when neither way along is open) and
// gives up the point it was heading for. It looks for the kerb when its feet
// have gone kLookEvery since it last looked or its heading has turned, not
// every frame: the look reaches kLookAhead beyond the body, so a kerb is
// still seen well before the feet reach it.
//
// Out of the main camera's view and farther than kClose from it and from its
// spawner (which rides with the player), a walker takes its steps kFarEvery
// frames at a time, each as long as those frames' steps together: a player
// cannot tell it from walking every frame, and it costs a fraction. In view,
// near, or with no camera, it steps every frame.
//
//   auto* ai = walker->AddComponent<Ai_Man>();   // beside a CharacterController
//   ai->res_Man = spawner; ai->i = slot;         // the spawner sets these
#include "engine/core/math.h"
#include "engine/physics/physics_mover.h"
#include "engine/scene/component.h"

namespace fc {
class Animator;
class CharacterController;
struct RaycastHit;
}  // namespace fc

namespace firecity {

class Res_Man;

// A mover by code, so its trigger meets the spawn points it walks past.
class Ai_Man : public fc::Component, public fc::PhysicsMover {
public:
    fc::Ref<Res_Man> res_Man;
    int i = 0;               // its slot in res_Man
    float speedMove = 0.1f;  // distance per step; drawn from 0.02 to 0.05 at start
    fc::Ref<fc::CharacterController> controller;
    bool move = false;  // heading for target
    fc::Vector3 target{};
    float targetDistance = 2.0f;
    float lifeDistance = 40.0f;  // from the spawner
    bool keepToKerb = true;

    static constexpr const char* kSpeed = "Speed_f";
    static constexpr float kWalking = 0.2f;
    static constexpr float kSlow = 0.01f;  // the pace within kNear of the target
    static constexpr float kNear = 3.0f;
    static constexpr float kPaceMin = 0.02f, kPaceMax = 0.05f;
    // Each step also presses down this far, so a pedestrian keeps to the ground off a kerb.
    static constexpr float kFootfall = 0.05f;
    static constexpr int kChance = 10;           // one point in ten becomes a target
    static constexpr float kKerbDrop = 0.12f;    // a kerb is 0.15: more than the controller's skin, less than a step
    static constexpr float kLookAhead = 0.5f;    // beyond the body, metres
    static constexpr float kLookDown = 3.0f;     // from a metre above the feet
    static constexpr float kTurnSpread = 60.0f;  // degrees either way of turning straight back
    // Looks again after this much walking (a walker covers it in five to thirteen frames; a kerb
    // first seen at the far end of the look is still kLookAhead - kLookEvery beyond the body)
    // or after turning past kLookTurn (the cosine of the angle) since the last look.
    static constexpr float kLookEvery = 0.25f;
    static constexpr float kLookTurn = 0.996f;  // about 5 degrees
    // Out of sight: a step every kFarEvery frames. Four steps of the fastest pace (0.2) stay
    // short of kLookEvery, so the kerb look still sees every kerb before the feet reach it.
    static constexpr int kFarEvery = 4;
    static constexpr float kClose = 15.0f;      // metres from the camera or the spawner
    static constexpr float kViewMargin = 0.2f;  // of the view's width and height, for the body's size

    // Frees its spawner slot (at death and at removal).
    void FreeSlot();
    // One walking step, as each frame takes; `frames` steps' worth in one.
    void Walk(int frames = 1);
    // Whether a player could see it walk: in the main camera's view, or near the camera or the
    // spawner; true with no camera.
    bool InSight() const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fc::Collider& other) override;

private:
    void Step(float pace, int frames);
    bool KerbAhead(fc::Vector3 heading) const;
    bool WallAhead(fc::Vector3 heading) const;
    // A ray cast through its controller, which looks about it cheaper than a cast into the world.
    bool Look(fc::Vector3 from, fc::Vector3 direction, float distance, fc::RaycastHit& hit) const;
    void TurnAside();
    bool LookForKerb(fc::Vector3 heading);
    fc::Ref<fc::Animator> animator_;
    int owed_ = 0;          // frames since its last step
    bool blocked_ = false;  // the last step met a wall
    bool looked_ = false;   // lookedFrom_ and lookedAlong_ hold the last look for the kerb
    fc::Vector3 lookedFrom_{}, lookedAlong_{};
};

}  // namespace firecity
