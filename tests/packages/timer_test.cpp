/*
 * Drives Timer with a stepped clock and checks its status, times and events at known moments. Step
 * and StepSeconds advance the frames, and a running timer is updated by them, so no test calls an
 * update itself. The constructor takes a duration, a realtime flag and a flag that starts the
 * timer at once. Tests that check events attach Watch first, then compare the recorded names in
 * order.
 */
#include "packages/time_management/timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "packages/time_management/time_manager.h"
#include "tests/support/world_fixture.h"

namespace fc::Packages::TimeManagement {
namespace {

class TimerTest : public test::WorldFixture {
protected:
    // Exact in binary, and short enough not to be clamped: clock readings are exact.
    static constexpr float kQuarter = 0.25f;

    // The handlers append to the fixture's list, so only what is raised after this call is
    // recorded. A timer started by its constructor therefore shows no "started" here.
    void Watch(Timer& timer) {
        timer.Started.Add([this](Timer&) { events.push_back("started"); });
        timer.Done.Add([this](Timer&) { events.push_back("done"); });
        timer.Stopped.Add([this](Timer&) { events.push_back("stopped"); });
    }

    std::vector<std::string> events;
};

TEST_F(TimerTest, MeasuresItsDurationAndStopsInTheFirstPassAtOrAfterTheEnd) {
    Step(40, kQuarter);
    ASSERT_EQ(Time::time(), 10.0f);
    Timer timer(2.0f, false, false);
    Watch(timer);
    EXPECT_EQ(timer.Status(), TimerStatus::None);
    EXPECT_EQ(timer.StartTime(), -1.0f);

    timer.Start();
    EXPECT_EQ(timer.Status(), TimerStatus::InProgress);
    EXPECT_EQ(timer.StartTime(), 10.0f);
    EXPECT_EQ(timer.EndTime(), 12.0f);
    Step(4, kQuarter);  // time 11
    EXPECT_FLOAT_EQ(timer.Progress(), 0.5f);
    EXPECT_FLOAT_EQ(timer.TimeLeft(), 1.0f);
    // Time 11.75, one step short of the end at 12: still running here and stopped after the next
    // step pins the end to a single frame.
    Step(3, kQuarter);
    EXPECT_EQ(timer.Status(), TimerStatus::InProgress);
    Step(1, kQuarter);  // time 12
    EXPECT_EQ(timer.Status(), TimerStatus::Stopped);
    EXPECT_EQ(timer.Progress(), 1.0f);
    Step(4, kQuarter);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "stopped"}));  // Done is never raised
}

// One row of the table: the realtime flag, and the status expected once 1.5 seconds of frames have
// passed over a 1 second timer.
struct PausedCase {
    bool realtime;
    TimerStatus after;
};

class TimerWhilePaused : public TimerTest, public ::testing::WithParamInterface<PausedCase> {};

TEST_P(TimerWhilePaused, OnlyARealtimeTimerRunsAtTimeScaleZero) {
    Time::setTimeScale(0.0f);
    Timer timer(1.0f, GetParam().realtime, true);
    StepSeconds(1.5f);
    EXPECT_EQ(timer.Status(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Table, TimerWhilePaused,
                         ::testing::Values(PausedCase{true, TimerStatus::Stopped},
                                           PausedCase{false, TimerStatus::InProgress}));

TEST_F(TimerTest, ZeroDurationEndsOnItsFirstUpdate) {
    Timer timer(0.0f, false, true);
    Watch(timer);
    EXPECT_EQ(timer.Status(), TimerStatus::InProgress);
    Step(1);
    EXPECT_EQ(timer.Status(), TimerStatus::Stopped);
    EXPECT_EQ(timer.Progress(), 1.0f);
    EXPECT_EQ(timer.TimeLeft(), 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"stopped"}));  // started before Watch
}

TEST_F(TimerTest, NegativeDurationIsRefusedAndChangesNothing) {
    EXPECT_THROW(Timer(-1.0f, false, false), std::invalid_argument);
    Timer timer(3.0f, false, true);
    // The refused value must leave the running timer untouched, so duration, end and status are
    // all read back below.
    EXPECT_THROW(timer.SetDuration(-0.5f), std::invalid_argument);
    EXPECT_EQ(timer.Duration(), 3.0f);
    EXPECT_EQ(timer.EndTime(), timer.StartTime() + 3.0f);
    EXPECT_EQ(timer.Status(), TimerStatus::InProgress);
}

TEST_F(TimerTest, SettersOnAFinishedTimerStopItAgainWhenAlreadyPast) {
    Timer timer(1.0f, false, true);
    Watch(timer);
    StepSeconds(1.5f, kQuarter);
    ASSERT_EQ(timer.Status(), TimerStatus::Stopped);
    events.clear();

    timer.SetDuration(0.5f);  // already past: stops (and says so) again
    EXPECT_EQ(events, (std::vector<std::string>{"stopped"}));
    timer.SetDuration(10.0f);  // not past: nothing is raised, and it is not restarted
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(timer.Status(), TimerStatus::Stopped);
    // The start is 0 and the clock stands at 1.5, so 1.5 / 10 = 0.15: a stopped timer's progress
    // follows the new duration instead of staying at 1.
    EXPECT_FLOAT_EQ(timer.Progress(), 0.15f);

    timer.SetEndTime(4.0f);  // duration follows the end
    EXPECT_FLOAT_EQ(timer.Duration(), 4.0f);
    // The end stays at 4, so a start moved from 0 to 1 leaves 4 - 1 = 3. The clock, at 1.5, is
    // still before the end, so no event is added.
    timer.SetStartTime(1.0f);  // and the start
    EXPECT_FLOAT_EQ(timer.Duration(), 3.0f);
    EXPECT_EQ(events.size(), 1u);
    timer.SetEndTime(1.25f);  // past again
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(TimerTest, StartingAgainRestartsFromNow) {
    Timer timer(1.0f, false, true);
    Watch(timer);
    Step(1, kQuarter);
    timer.Start();  // running: from now again
    EXPECT_EQ(timer.StartTime(), 0.25f);
    // The restart at 0.25 moved the end from 1 to 1.25. These steps reach 1.0, where the first run
    // would have ended, and the timer must still be running.
    Step(3, kQuarter);
    EXPECT_EQ(timer.Status(), TimerStatus::InProgress);
    Step(1, kQuarter);
    ASSERT_EQ(timer.Status(), TimerStatus::Stopped);
    timer.Start();  // stopped: runs again
    Step(3, kQuarter);
    EXPECT_EQ(timer.Status(), TimerStatus::InProgress);
    Step(1, kQuarter);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "stopped", "started", "stopped"}));
}

// The timer is destroyed after one frame, well before its 5 seconds are up, so it is still
// registered for updates at that moment. The second timer shows that updates still reach others
// afterwards.
TEST_F(TimerTest, ATimerDestroyedWhileRunningLeavesTheDispatcher) {
    auto timer = std::make_unique<Timer>(5.0f, false, true);
    Step(1);
    timer.reset();
    Step(3);  // the sanitizer build turns a call to the freed timer into a failure
    Timer other(1.0f, false, true);
    StepSeconds(1.5f);
    EXPECT_EQ(other.Status(), TimerStatus::Stopped);
}

}  // namespace
}  // namespace fc::Packages::TimeManagement
