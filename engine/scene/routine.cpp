/*
 * Records in a routine's promise what it waits for: a kind, plus the time, frame, condition or
 * child that ends the wait. Nothing here resumes the waiting routine itself.
 */
#include "engine/scene/routine.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace fc {

bool RoutineTask::await_suspend(Handle parent) {
    // Takes the handle out of the task, since it is either destroyed below or kept in the parent's
    // promise.
    Handle child = release();
    // The child runs at once to its first wait, as a freshly started routine does.
    child.resume();
    if (child.done()) {
        ReportRoutineError(child);
        child.destroy();
        return false;  // nothing to wait for: the parent goes on at once
    }
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = child;
    return true;
}

void ReportRoutineError(RoutineTask::Handle h) {
    if (!h.promise().error) return;
    try {
        std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine stopped by an exception");
    }
    // Cleared once logged, so a second call with the same handle reports nothing.
    h.promise().error = nullptr;
}

void WaitForSeconds::await_suspend(RoutineTask::Handle h) const {
    h.promise().wait = WaitKind::Seconds;
    h.promise().resumeAt = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(RoutineTask::Handle h) const {
    h.promise().wait = WaitKind::SecondsRealtime;
    h.promise().resumeAt = Time::s().realtime + seconds;
}

void NextFrame::await_suspend(RoutineTask::Handle h) const {
    h.promise().wait = WaitKind::NextFrame;
    // Awaited in frame 10, this resumes in frame 11, whereas WaitForEndOfFrame records frame 10
    // itself.
    h.promise().resumeFrame = Time::frameCount() + 1;
}

void WaitForEndOfFrame::await_suspend(RoutineTask::Handle h) const {
    h.promise().wait = WaitKind::EndOfFrame;
    h.promise().resumeFrame = Time::frameCount();
}

void WaitUntil::await_suspend(RoutineTask::Handle h) const {
    h.promise().wait = WaitKind::Until;
    h.promise().until = condition;
}

}  // namespace fc
