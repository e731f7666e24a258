#pragma once
// The mission markers: pulsing triggers under one missioncontroller that
// start a combat mission when the player on foot ("FPSController") walks in.
// A marker raises the wanted level, switches on the player character's goal,
// shows the order in the mission text, hides the other markers and removes
// itself three seconds later (walking in again meanwhile starts it again).
// The goals are met by the player character (time, kills) or the delivery
// arrow (the van at the delivery point).
//
//   MissionDeliver    wanted level 2..4, "Find and stoll one van ", the arrow
//                     on the player pointing at one of the player's vehicles
//                     (every Damage_car). The van "suv_wh" driven into the
//                     marker while it still stands also delivers.
//   MissionSurvive    wanted level 2..4, a timer of 40..179 whole seconds,
//                     "Survive in " and the seconds.
//   missiondestroy    wanted level 5, 15 kills, "Kill cops around and survive"
//                     (kills made before count too).
//
// Each pulses: its scale grows by 0.1 % a frame in the first half of every
// second and shrinks by as much in the second half, and each second starts
// again from the marker's own size.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {
class Collider;
class Text;
}  // namespace fc

namespace firecity {

class Control;
class Damage_car;
class PlayerController;
class arrow;

// The scene's player character, also while its body is hidden in the vehicle.
PlayerController* ScenePlayerCharacter();

class MissionMarker : public fc::Component {
public:
    fc::Ref<Control> cc;
    fc::Ref<PlayerController> pc;
    fc::Ref<fc::Text> miss;
    float _t = 0.0f;

    static constexpr float kLinger = 3.0f;  // seconds the order shows before the marker goes

    void Start() override;
    void Update() override;
    // Waits, hides the order and removes the marker.
    fc::RoutineTask Mission();

protected:
    void ShowOrder(const char* text) const;
    void HideOthers();

private:
    fc::Vector3 restScale_{1, 1, 1};
};

class MissionDeliver : public MissionMarker {
public:
    fc::Ref<fc::GameObject> arrow;
    std::vector<fc::Ref<Damage_car>> cars;
    fc::Ref<fc::GameObject> deliverend;  // declared; the arrow knows the delivery point

    static constexpr const char* kOrder = "Find and stoll one van ";
    static constexpr int kReward = 1000;

    void Start() override;
    void OnTriggerEnter(fc::Collider& other) override;
};

class MissionSurvive : public MissionMarker {
public:
    static constexpr const char* kOrder = "Survive in ";

    void OnTriggerEnter(fc::Collider& other) override;
};

class missiondestroy : public MissionMarker {
public:
    int kills1 = 0, kills2 = 0;  // declared; the player character counts

    static constexpr const char* kOrder = "Kill cops around and survive";
    static constexpr int kKillsNeed = 15;
    static constexpr int kWanted = 5;

    void OnTriggerEnter(fc::Collider& other) override;
};

}  // namespace firecity
