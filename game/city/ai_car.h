#pragma once
// A traffic car. Its navigation agent drives it to `target`, a car spawn
// point; each spawn point it passes through sends it on to one of that
// point's `next` points, drawn at random. A point that is the stop line of a
// crossing (it carries a traffic node) holds the car while the node's light
// shows red. It waits behind what stands in its lane just ahead: another car
// for a few seconds, then it drives on past it a while (so two cars nose to
// nose never lock); the player's vehicle, anywhere across its way: it is never
// shoved (that would pin it against a wall), and when it stands across the
// car's way or nose to nose for long the car slips past, its body passing
// through the vehicle's until clear of it (such a touch costs no points).
// Behind the player's vehicle going its way it waits longer before it does so.
// A car free to drive that has not moved for kStuckFor seconds (its way lost,
// wedged) is taken off the street unless the player's vehicle is near.
// A car waiting at a red light drives on over the crossing when the player's
// vehicle comes up behind it, as drivers make way for a siren.
// Weapons lower `health`; at zero or below the car explodes. The player's
// vehicle touching it costs the player five points.
//
// The car's model carries it beside a NavMeshAgent and a trigger on the same
// object; the spawner (Res_Car) sets `target` before the car starts.
#include <vector>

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
    static constexpr int kLookEvery = 5;  // frames between looks ahead
    static constexpr float kGap = 4.0f;   // metres kept to what is ahead, from the front
    static constexpr float kLaneHalf = 1.8f;
    static constexpr float kHeightApart = 5.0f;           // m above or below its line: never in its lane
    static constexpr float kPlayerHalf = 2.6f;            // the player's nose, middle or tail this close to its line
    static constexpr float kPlayerHalfLength = 3.4f;      // is in its way (the fire engine is 2.4 m wide, 7 m long)
    static constexpr float kMaxWait = 4.0f;               // seconds it waits behind a car that does not move
    static constexpr float kMaxWaitForPlayer = 6.0f;      // and for the player's vehicle across its way
    static constexpr float kMaxWaitBehindPlayer = 15.0f;  // or parked in its lane
    static constexpr float kSameWay = 0.7f;               // cosine: the player within 45 degrees goes its way
    static constexpr float kStuckFor = 20.0f;             // seconds standing still, free to drive
    static constexpr float kStuckSweepDistance = 40.0f;   // and the player's vehicle farther than this
    static constexpr float kArrived = 1.5f;               // metres of path left: at its target
    static constexpr float kMeasureSlack = 0.05f;         // m: rounding between a path's length and a straight line
    static constexpr float kSamePoint = 0.5f;             // a point this close to the target is the target
    static constexpr float kStill = 0.1f;                 // m/s
    static constexpr float kClearOfPlayer = 1.5f;         // metres between the two, end to end, to be solid again
    static constexpr float kMakeWay = 20.0f;              // the player this close behind sends it over a red light
    static constexpr float kPushOn = 2.0f;                // seconds it then drives on regardless

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fc::Collider& other) override;
    void OnTriggerExit(fc::Collider& other) override;

    // What stands in its lane within kGap of its front.
    enum class Ahead { Nothing, Car, Player };
    Ahead SomethingAhead() const;
    // Whether the player's vehicle is in its lane within kMakeWay behind it.
    bool PlayerBehind() const;
    // Slipping past the player's vehicle, its solid body off.
    bool ghost() const { return ghost_; }

private:
    void Drive(fc::Vector3 to);
    // On to one of the point's next points, drawn at random; false when it leads nowhere.
    bool DriveOnFrom(const fc::GameObject& point);
    // At its target, a point it was inside already when sent there: on from it; true when it went on.
    bool ArrivedInside();
    void Explode();
    void Hold(bool stop);
    bool PlayerAcross() const;
    bool PlayerNear() const;
    bool PlayerWithin(float distance) const;
    void SetGhost(bool on);
    float halfLength_ = 2.5f;
    float waited_ = 0.0f;   // seconds held behind something
    float pushing_ = 0.0f;  // seconds left of driving on regardless
    float waitedForPlayer_ = 0.0f;
    float stillFor_ = 0.0f;  // seconds free to drive and not moving
    bool ghost_ = false;
    std::vector<fc::Ref<fc::GameObject>> inside_;  // the spawn points its trigger is in
};

}  // namespace firecity
