#pragma once
// Measures a duration on the TimeManager's update pass, on the engine's
// scaled clock or, with realtime, on its unscaled one.
#include "packages/time_management/delegate.h"
#include "packages/time_management/updatable.h"

namespace fc::Packages::TimeManagement {

enum class TimerStatus { None = 0, InProgress = 1, Stopped = 2 };

class Timer final : public IUpdatable {
public:
    Timer(float duration, bool realtime = false, bool startAutomatically = false);
    // A running timer leaves the update registry with it.
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Starting a running timer starts it again from now.
    void Start();
    void Stop();

    TimerStatus Status() const { return status; }
    float StartTime() const { return startTime; }
    void SetStartTime(float value);  // keeps endTime; duration follows, unchecked
    float Duration() const { return duration; }
    void SetDuration(float value);  // throws std::invalid_argument when negative
    float EndTime() const { return endTime; }
    void SetEndTime(float value);  // keeps startTime; duration follows, unchecked
    float Progress() const { return progress; }
    float TimeLeft() const { return timeLeft; }

    void OnUpdate() override;

    DelegateList<Timer&> Started;
    // Kept for subscribers; the end of the duration raises Stopped, as Stop does.
    DelegateList<Timer&> Done;
    DelegateList<Timer&> Stopped;

private:
    float Now() const;
    void Recompute();
    void StopIfDone();

    TimerStatus status = TimerStatus::None;
    float startTime = -1.0f;
    float duration = 0.0f;
    float endTime = 0.0f;
    float progress = 0.0f;
    float timeLeft = 0.0f;
    bool realtime = false;
};

}  // namespace fc::Packages::TimeManagement
