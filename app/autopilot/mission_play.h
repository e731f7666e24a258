#pragma once
// The combat missions, run by the fire play beside the combat side. Once per
// run, after the round on foot (from the fourth fire mission on), it asks the
// fire play to drive the engine back to where the town started it (Errand),
// where the mission markers stand, and then plays them in turn on foot:
//
//   deliver   into its marker; to the vehicle the arrow points at (the van, or
//             the fire engine), in with GET IN, along the street into the
//             delivery bay, out again;
//   survive   into its marker, then it holds out until the time is up;
//   destroy   into its marker, then it fights until fifteen cops are down
//             (skipped, and said so, in a town whose combat controller has no
//             cops to send).
//
// While a goal runs it fights the cops it sees (turning the look, firing,
// reloading, a grenade at one further off) and fetches a health pack when
// hurt. Each mission's start and win is one line ("autopilot: combat mission
// started: ...", "autopilot: combat mission won: ..."). Every step gives up
// after a while and says so, so the fire missions always go on; a mission won
// stays won over a replay.
#include <optional>
#include <string>

#include "app/autopilot/play.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace fc {
class Transform;
}

namespace firecity {
class Control;
class GameController;
class MissionMarker;
class Weapon;
class WeaponController;
}  // namespace firecity

namespace firecity::app {

class CombatPlay;

class MissionPlay : public Play {
public:
    // The combat side, which answers the weapon shop: told what to buy when the guns run dry.
    CombatPlay* combat = nullptr;

    void Start() override;
    void Update() override;
    // True while it has the hands (on foot, or driving a delivery); the fire play waits.
    bool busy() const;
    // Where the fire play should take the engine before the missions start, while it should.
    std::optional<fc::Vector3> Errand() const;
    // The fire play parked the engine there.
    void Arrived();

    enum class Phase { Wait, Errand, GetOut, ToMarker, ToVehicle, GetIn, Drive, Park, Hold, Back, Done };
    Phase phase() const { return phase_; }

    // Which missions are won and whether the round is over, for the whole run.
    static void ResetRun();

private:
    enum Kind { kDeliver, kSurvive, kDestroy, kKinds };
    MissionMarker* MarkerOf(Kind kind) const;
    bool NextMission();  // picks the next mission not won, false when none is left
    void To(Phase next);
    bool TimedOut(int frames, const char* what);
    // Walks toward a point; true once within reach of it.
    bool WalkTo(fc::Vector3 point, float reach);
    // Walks off from a point until out of a vehicle's reach; true once there.
    bool WalkAway(fc::Vector3 point);
    // Fights the nearest cop in sight; false when there is none.
    bool Fight();
    // Takes the best gun that has shots, or the shop when none has; true when it did something.
    bool ChangeWeapon(const WeaponController& holder);
    // The nearest live cop within range (only one the firefighter can see, when asked).
    fc::GameObject* NearestBot(float range, bool inSight) const;
    bool InSight(const fc::GameObject& cop) const;
    // Whether a shot of the gun now would strike that cop.
    bool ShotReaches(const Weapon& gun, const fc::GameObject& cop) const;
    fc::GameObject* NearestHealthPack(fc::Vector3 around, float range) const;
    bool GoalRunning() const;
    bool EyeView() const;
    void Won(const std::string& what);
    void StopHands();
    void Press(const std::string& button);

    fc::Ref<Control> control_;
    fc::Ref<GameController> gc_;
    fc::Ref<fc::GameObject> start_;  // where the town started the engine
    Phase phase_ = Phase::Wait;
    Kind kind_ = kDeliver;
    int phaseFrames_ = 0;
    fc::Ref<fc::Transform> vehicle_;  // the one the arrow led to
    float lineZ_ = 0;
    fc::Vector3 holdAt_;   // where it holds out: the marker's place on the open grass                 // the line along
                           // the street the delivery keeps to
    std::string pressed_;  // a button held for a moment
    int pressedFrames_ = 0;
    int grenadeWait_ = 0;
    int shopWait_ = 0;
    int camPresses_ = 0;
    int besideFrames_ = 0;    // stopped beside the bay, not yet delivered
    int stuckFrames_ = 0;     // pushing a delivery without moving
    int backingFrames_ = 0;   // backing off from what it is stuck against
    int postponedIn_ = 0;     // the fire mission in which the markers were put off for lack of time
    int sidestepFrames_ = 0;  // stepping aside for a clear shot, for so many frames more
    float sidestep_ = 1.0f;   // which way it steps aside: right (1) or left (-1)
};

}  // namespace firecity::app
