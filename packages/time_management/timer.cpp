/*
 * Measures elapsed time by comparing the engine clock with a stored end time, so no frame times
 * are summed. Start sets both ends and registers the timer with TimeManager, whose update pass
 * calls OnUpdate; Stop unregisters it. The setters run the same completion check as OnUpdate.
 */
#include "packages/time_management/timer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/time.h"
#include "packages/time_management/time_manager.h"

namespace fc::Packages::TimeManagement {

Timer::Timer(float duration, bool realtime, bool startAutomatically) : realtime(realtime) {
    // startTime is still -1 here, so Recompute returns early and even a zero duration does not
    // raise Stopped.
    SetDuration(duration);
    if (startAutomatically) Start();
}

Timer::~Timer() {
    TimeManager::RemoveUpdatable(*this);
}

void Timer::Start() {
    startTime = Now();
    endTime = startTime + duration;
    TimeManager::AddUpdatable(*this);
    status = TimerStatus::InProgress;
    Started.Invoke(*this);
}

void Timer::Stop() {
    TimeManager::RemoveUpdatable(*this);
    status = TimerStatus::Stopped;
    Stopped.Invoke(*this);
}

void Timer::SetStartTime(float value) {
    startTime = value;
    duration = endTime - value;
    StopIfDone();
}

void Timer::SetDuration(float value) {
    if (value < 0.0f) throw std::invalid_argument("");
    duration = value;
    endTime = startTime + value;
    StopIfDone();
}

void Timer::SetEndTime(float value) {
    endTime = value;
    duration = value - startTime;
    StopIfDone();
}

void Timer::OnUpdate() {
    StopIfDone();
}

float Timer::Now() const {
    return realtime ? fc::Time::unscaledTime() : fc::Time::time();
}

void Timer::Recompute() {
    if (startTime < 0.0f) return;
    // Zero over zero would leave progress undefined and the timer running for ever: it is simply done.
    if (duration <= 0.0f) {
        timeLeft = 0.0f;
        progress = 1.0f;
        return;
    }
    // Zero and negative durations have returned above, as the clamp and the division need. Started
    // at 10 for 4 seconds, at 11 this gives timeLeft 3 and progress 0.25.
    timeLeft = std::clamp(endTime - Now(), 0.0f, duration);
    progress = 1.0f - timeLeft / duration;
}

void Timer::StopIfDone() {
    Recompute();
    if (progress >= 1.0f) Stop();
}

}  // namespace fc::Packages::TimeManagement
