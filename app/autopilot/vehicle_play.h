#pragma once
// The vehicle-mode plays. ShowroomPlay plays the showroom and the level menu
// through their 3D buttons: in the showroom it enters the garage, buys the
// cheapest workshop upgrade it can afford (once a visit) and opens the
// levels, or, once it can spare the money, browses to the next train along
// and buys it (driving it from then on); in the level menu it says which level a finished run opened and
// goes back to spend the takings, else it starts the highest open level.
// LinePlay drives a level: throttle and brake held to a speed that lets the
// train stop at the next platform, standing there until every passenger is
// on, backing up if it overran, and the same at the terminus.
#include "app/autopilot/play.h"
#include "engine/core/statics.h"
#include "engine/scene/object.h"

namespace firecity::content {
class TrainRun;
}

namespace firecity::app {

class ShowroomPlay : public Play {
public:
    static bool Fits();
    void Update() override;

    // The level the last drive finished (0: none since the showroom), across scene loads.
    static inline int lastFinished = 0;
    static void Reset() { lastFinished = 0; }

private:
    void Showroom();
    void LevelMenu();
    bool shopped_ = false;
    int buying_ = 0;  // the train being browsed to and bought, 0 for none
};

inline const bool kShowroomPlayResetRegistered = fc::Statics::OnReset(&ShowroomPlay::Reset);

class LinePlay : public Play {
public:
    static bool Fits();
    void Start() override;
    void Update() override;

private:
    fc::Ref<content::TrainRun> run_;
    bool reported_ = false;
    int station_ = -2;  // the station being driven to, -1 the terminus
};

}  // namespace firecity::app
