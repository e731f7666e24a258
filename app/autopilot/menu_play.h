#pragma once
// The menu plays: the front door the way a player uses it. MenuPlay works
// the main menu's buttons: PLAY, the first town, and the next level to play;
// back from a game with money enough for an upgrade, WORKSHOP instead.
// WorkshopPlay buys the cheapest upgrade it can afford and presses PLAY. A
// trip begun on the main menu also tells the fire play when to go back to
// the menu: after a won mission that leaves money for an upgrade, through the
// pause panel's EXIT. Started in the game scene itself, there is no trip and
// the fire play plays on.
#include "app/autopilot/play.h"
#include "engine/core/statics.h"
#include "engine/scene/object.h"

namespace firecity {
class MenuManager;
class fireshop;
}  // namespace firecity

namespace firecity::app {

// What the autopilot is out to do across scene loads.
struct MenuTrip {
    static inline bool started = false;  // the main menu was played: leave the game to spend
    static void Reset() { started = false; }
    // Money enough for the cheapest upgrade still on offer ("score" over its price).
    static bool CanAffordUpgrade();
    // After a won mission: back to the menu now?
    static bool LeaveAfterWin() { return started && CanAffordUpgrade(); }
};

inline const bool kMenuTripResetRegistered = fc::Statics::OnReset(&MenuTrip::Reset);

class MenuPlay : public Play {
public:
    static bool Fits();
    void Start() override;
    void Update() override;

private:
    fc::Ref<MenuManager> menu_;
    int page_ = -2;  // the page last acted on, so each is said once
};

class WorkshopPlay : public Play {
public:
    static bool Fits();
    void Start() override;
    void Update() override;

private:
    fc::Ref<fireshop> shop_;
    bool bought_ = false;
};

}  // namespace firecity::app
