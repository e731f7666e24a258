#pragma once
// The autopilot: plays the fire missions the way a person does, through the
// same controls. It drives the engine along the lanes with the virtual axes,
// parks by the lit fire, presses GET OUT, drags the joystick to aim the
// nozzle, holds WATER with a second finger, and when the fire is out presses
// GET IN or, after the last one, NEXT MISSION. Tutorial pages are closed with
// their OK buttons; an empty tank is refilled with FILL TANK.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace firecity {
class Control;
}

namespace firecity::app {

class Autopilot : public fc::Component {
public:
    // Called with a line for each event a watcher would note (a won mission, a lost game).
    std::function<void(const std::string&)> report;

    void Start() override;
    void Update() override;

    enum class Phase { Drive, Park, Leave, Aim, Spray, Enter, Panel };
    Phase phase() const { return phase_; }

private:
    struct Point {
        fc::Vector3 position;
        std::vector<int> next;
    };

    bool HandlePanels(Control& control);
    void PlanRoute(const Control& control);
    void Drive(Control& control);
    void Aim(Control& control);
    void StopDriving();
    void SetFingers(bool joystick, fc::Vector2 joystickOffset, bool water);
    void LiftFingers();
    bool ClickIfShown(const char* name);
    fc::GameObject* Cached(fc::Ref<fc::GameObject>& ref, const char* name);
    fc::GameObject* TargetFire(const Control& control) const;
    void Say(const std::string& line);

    fc::Ref<Control> control_;
    std::vector<Point> points_;
    std::vector<fc::Vector3> route_;
    size_t routeIndex_ = 0;
    fc::Ref<fc::GameObject> fire_;
    fc::Vector3 parkSpot_;
    Phase phase_ = Phase::Drive;
    int waitFrames_ = 0;
    int stuckFrames_ = 0;
    int lastWinReported_ = 0;
    bool gameOverReported_ = false;
    // Fingers on the screen: 0 on the joystick, 1 on the water button.
    bool joystickDown_ = false;
    bool waterDown_ = false;
    fc::Vector2 joystickStart_;
    fc::Ref<fc::GameObject> waterButton_, knob_;
};

// Puts an autopilot into every game scene that loads (a replay loads a fresh one).
class AutopilotSystem : public fc::WorldSystem {
public:
    std::function<void(const std::string&)> report;
    void AfterSceneLoad() override;
};

}  // namespace firecity::app
