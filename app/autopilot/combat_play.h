#pragma once
// The combat side of the game scene's play, run by the fire play before its
// own step. It answers the combat start: the weapon shop that opens at a
// level's start (it buys magazines and closes it) and the combat tutorial
// that shows the first time the player steps out (its pages, which end in the
// shop). Once per run, after the first three fire missions, it plays a short
// round on foot: out of the engine, a reload, a walk toward the nearest
// barrel, aiming with the look axes and firing until it blows up, a change to
// the grenade launcher and a grenade at the next barrel, then back to the
// wheel. Each step gives up after a while, so the fire missions always go on.
#include <string>
#include <vector>

#include "app/autopilot/play.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace firecity {
class Control;
class GameController;
}  // namespace firecity

namespace firecity::app {

// Turns the look of the player on foot toward a point (the look axes, as a
// mouse would); true once the weapon in hand points at it.
bool AimLook(Hands& hands, const GameController& gc, fc::Vector3 point);

class CombatPlay : public Play {
public:
    void Start() override;
    void Update() override;
    // True while the combat side has the hands; the fire play waits.
    bool busy() const;

    enum class Phase { Begin, GetOut, Tutorial, Reload, Walk, Shoot, Switch, Throw, Blast, Back, Done };
    Phase phase() const { return phase_; }

    // The round on foot is played once per run, not again after a replay.
    static void ResetRun();
    static bool RoundPlayed();
    // What the next opening of the weapon shop buys, slot by slot while the money lasts (a slot
    // repeated buys another magazine), in place of the usual shells and pistol rounds.
    void BuyOnNextVisit(std::vector<int> slots);

private:
    void StartRoundWhenDue();
    bool ShopOpen() const;
    bool TutorOnShow() const;
    void Shop();
    bool Advance(Phase next, int timeoutFrames);  // true when the phase timed out and moved on
    void Press(const char* button);
    // The nearest barrel in sight within reach, or null.
    fc::GameObject* NearestBarrel(float reach) const;
    // The nearest barrel within reach, in sight or not.
    fc::GameObject* NearestBarrelAnywhere(float reach) const;
    // Whether the player sees that barrel: the first thing along the look is the barrel itself.
    bool InSight(const fc::GameObject& barrel) const;
    // The bot or car in the gun's aim sensor its shots would turn to, if any.
    const fc::GameObject* DrawsTheShots() const;
    // Walks along a direction on the ground (zero: stands), whichever way the body faces.
    void StepToward(fc::Vector3 way);
    // Whether the gun's shot would reach the barrel: nothing between, no car drawing it away.
    bool ClearShot(const fc::GameObject& barrel) const;
    // Turns the look toward a point; true once the weapon points at it.
    bool AimAt(fc::Vector3 point);
    void StopHands();

    fc::Ref<Control> control_;
    fc::Ref<GameController> gc_;
    fc::Ref<fc::GameObject> target_;
    Phase phase_ = Phase::Begin;
    bool walkedToThrow_ = false;  // walked up to a barrel for the grenade
    int phaseFrames_ = 0;
    int shots_ = 0;
    const char* pressed_ = nullptr;  // a button held for a moment
    int pressedFrames_ = 0;
    bool tutorReported_ = false;
    int stillFrames_ = 0;  // walking toward a barrel out of sight without moving
    int sideFrames_ = 0;   // side steps left round what is in the way
    fc::Vector3 lastPosition_;
    int retryAfter_ = 0;         // no barrel was in sight in this mission: try again after it
    int shopStep_ = 0;           // the next line of the shopping list in this opening of the shop
    std::string bought_;         // what this opening of the shop bought, for the report
    std::vector<int> shopping_;  // this opening's list; empty: the usual one
};

}  // namespace firecity::app
