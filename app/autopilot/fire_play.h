#pragma once
// The fire play: plays the fire missions of the game scene. It drives the
// engine along the lanes with the virtual axes, parks by the lit fire,
// presses GET OUT, drags the joystick to aim the nozzle, holds WATER with a
// second finger, and when the fire is out presses GET IN or, after the last
// one, NEXT MISSION. Tutorial pages are closed with their OK buttons; an
// empty tank is refilled with FILL TANK. The combat side (combat_play.h) goes
// first: while it has the hands the fire play waits. A traffic car standing or
// crawling in its lane ahead is passed on the left, slowly; each penalty it
// meets (a car touched) is reported with the score it leaves. Once per run,
// after the round on foot, the mission play (mission_play.h) sends it back to
// the start with the engine and then plays the combat missions.
#include <limits>
#include <optional>
#include <vector>

#include "app/autopilot/combat_play.h"
#include "app/autopilot/mission_play.h"
#include "app/autopilot/play.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "game/city/route_graph.h"

namespace fc {
class CarController;
}

namespace firecity {
class Control;
}

namespace firecity::app {

class FirePlay : public Play {
public:
    // A scene with the driving controller.
    static bool Fits();

    void Start() override;
    void Update() override;

    enum class Phase { Drive, Park, Leave, Aim, Spray, Enter, Panel };
    Phase phase() const { return phase_; }

    // What the two balls of the look ahead last found, one side swept a frame: the other side's
    // last sweep stands in for it, less the way driven since.
    struct Sweeps {
        float clear[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        bool car[2] = {false, false};
        fc::Vector3 at[2];
        int next = 0;
    };

private:
    bool HandlePanels(Control& control);
    void PlanRoute(const Control& control);
    void Drive(Control& control);
    // Backs the engine up to the parking spot just behind it.
    void Back(const fc::CarController& car, const fc::Transform& t);
    void Aim(Control& control);
    // Fingers on the screen: one on the joystick, one on the water button.
    void SetFingers(bool joystick, fc::Vector2 joystickOffset, bool water);
    void LiftFingers();
    bool FingersDown() const;
    fc::GameObject* TargetFire(const Control& control) const;
    void ReportPenalties(const Control& control);
    // Drives the engine to a point for the combat missions and parks it there.
    void RunErrand(Control& control, fc::Vector3 point, bool atWheel);

    fc::Ref<Control> control_;
    RouteGraph lanes_;
    std::vector<fc::Vector3> route_;
    size_t routeIndex_ = 0;
    fc::Ref<fc::GameObject> fire_;
    fc::Vector3 parkSpot_;
    Phase phase_ = Phase::Drive;
    int stuckFrames_ = 0;
    size_t progressIndex_ = 0;  // the route point bestDistance_ is about
    float bestDistance_ = 0.0f;
    int noProgressFrames_ = 0;
    int blockedFrames_ = 0;   // standing before something in the way
    bool backing_ = false;    // backing up to the parking spot
    bool noBacking_ = false;  // backing up was blocked: forward only, until parked
    int backedFrames_ = 0;    // standing with something behind while backing
    Sweeps sweeps_;
    int queueFrames_ = 0;  // standing in a queue at a crossing
    int lastWinReported_ = 0;
    int lastScore_ = -1;
    bool gameOverReported_ = false;
    bool leaving_ = false;  // on the way out to the menu
    fc::Vector2 joystickStart_;
    fc::Ref<fc::GameObject> waterButton_, knob_;
    CombatPlay combat_;                  // the combat side: the shop at a start, a round on foot
    MissionPlay missions_;               // the combat missions, once per run
    std::optional<fc::Vector3> errand_;  // where the engine is bound for the missions
};

}  // namespace firecity::app
