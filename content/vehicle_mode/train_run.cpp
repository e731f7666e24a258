/*
 * Runs the journey frame by frame: reads the pedals, aims for the first unserved station or else
 * the terminus, and boards passengers while the train stands there. The served and finished flags
 * carry progress between frames. Money is kept in PlayerPrefs, so the display is read back from
 * there after each payment.
 */
#include "content/vehicle_mode/train_run.h"

#include <cmath>

#include "content/vehicle_mode/level_plan.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "game/firetruck/control.h"
#include "game/firetruck/vehicle_control.h"
#include "game/flow/level_un_locker.h"
#include "game/flow/prefs_keys.h"

namespace firecity::content {

namespace {

void SetText(const fc::Ref<fc::Text>& t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

void AddScore(int amount) {
    fc::PlayerPrefs::SetInt(Keys::score, fc::PlayerPrefs::GetInt(Keys::score, 0) + amount);
}

}  // namespace

// A station driven past stays the goal until it is served; -1 means that only the terminus
// remains.
int TrainRun::NextStation() const {
    for (size_t i = 0; i < stations.size(); ++i)
        if (!stations[i].served) return static_cast<int>(i);
    return -1;
}

// Boarded passengers are switched off rather than taken out of the list, so the active ones are
// those still waiting.
int TrainRun::PassengersWaiting() const {
    int n = 0;
    for (const Station& s : stations)
        for (const auto& w : s.walkers) n += w && w->activeSelf() ? 1 : 0;
    return n;
}

void TrainRun::Start() {
    ShowMoney();
    SetText(passengersText, "Passengers: 0");
}

void TrainRun::Say(const std::string& message) {
    SetText(messageText, message);
    messageLeft_ = kMessageSeconds;
}

void TrainRun::ShowMoney() const {
    SetText(moneyText, "$" + std::to_string(fc::PlayerPrefs::GetInt(Keys::score, 0)));
}

// Runs again each frame the train stands at the platform, so passengers out of reach now can board
// later. The station is served once none is left, at once if it had none.
void TrainRun::Board(Station& station, float trainZ) {
    const float trainX = train->transform().position().x;
    bool left = false;
    for (auto& w : station.walkers) {
        if (!w || !w->activeSelf()) continue;
        const fc::Vector3 p = w->transform().position();
        if (std::fabs(p.x - trainX) < kBoardReach && std::fabs(p.z - trainZ) < trainHalfLength + kDoorReach) {
            w->SetActive(false);
            passengers += 1;
            AddScore(passengerPay);
            ShowMoney();
            SetText(passengersText, "Passengers: " + std::to_string(passengers));
        } else {
            left = true;
        }
    }
    if (!left) {
        station.served = true;
        Say("All aboard at " + station.name + "!");
    }
}

void TrainRun::Update() {
    if (!control || !train) return;
    if (finished) {
        control->accel = 0;
        control->brake = 1;
    } else {
        control->ReadPedals();
    }
    if (messageLeft_ > 0) {
        messageLeft_ -= fc::Time::deltaTime();
        if (messageLeft_ <= 0) SetText(messageText, "");
    }
    // Comes after the pedals and the timer, so the brake stays on and the last message still
    // clears, yet the finish is not paid again.
    if (finished) return;

    const float trainZ = train->transform().position().z;
    const bool stopped = train->speed < kStopped;
    const int next = NextStation();
    const float goalZ = next >= 0 ? stations[static_cast<size_t>(next)].z : terminusZ;
    const std::string goal = next >= 0 ? stations[static_cast<size_t>(next)].name : "the TERMINUS";
    // Positive while the goal lies ahead, in either direction: running from z 100 back to 60 gives
    // (60 - 100) * -1 = 40.
    const float ahead = (goalZ - trainZ) * direction;

    if (std::fabs(ahead) <= kPlatformHalf) {
        if (!stopped) {
            SetText(taskText, "Stop here: " + goal);
        } else if (next >= 0) {
            SetText(taskText, "Passengers boarding at " + goal + "...");
            Board(stations[static_cast<size_t>(next)], trainZ);
        } else {
            finished = true;
            AddScore(finishPay);
            ShowMoney();
            SetText(taskText, "LINE COMPLETE: +$" + std::to_string(finishPay));
            Say("The next level is open!");
            if (unlocker) unlocker->LevelUnLock();
        }
    } else if (ahead > 0) {
        // In steps of 10 m: the line reads steadily while the train runs.
        const int metres = (static_cast<int>(ahead) + 9) / 10 * 10;
        // The fraction is dropped before rounding up, so 41.7 reads 50 m but 40.9 reads 40 m.
        SetText(taskText, "Next stop: " + goal + " in " + std::to_string(metres) + " m");
    } else {
        SetText(taskText, "You passed " + goal + ": hold BRAKE to back up");
    }
}

}  // namespace firecity::content
