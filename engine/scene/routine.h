#pragma once
// Resumable routines: C++20 coroutines started on a component.
//
//   RoutineTask Blink() { for (;;) { lamp->setEnabled(!lamp->enabled()); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait, then resumes in the routine
// phase of the frame (or at the end of the frame for WaitForEndOfFrame).
// It ends when it returns or when its component is destroyed.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace fc {

enum class WaitKind { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until, Child };

class RoutineTask {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0.0;  // for seconds waits
        int resumeFrame = 0;    // for frame waits
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        RoutineTask get_return_object() {
            return RoutineTask{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    RoutineTask() = default;
    explicit RoutineTask(Handle h) : handle_(h) {}
    RoutineTask(RoutineTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    RoutineTask& operator=(RoutineTask&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;
    ~RoutineTask() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

    // co_await on another routine runs it to its end before going on.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Waits this many seconds of scaled game time (a time scale of 0 holds it).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineTask::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits seconds of real time, unaffected by the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineTask::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineTask::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after this frame's drawing, before objects are destroyed.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineTask::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(RoutineTask::Handle h) const;
    void await_resume() const noexcept {}
};

// Logs the exception a finished routine ended with, if any.
void ReportRoutineError(RoutineTask::Handle h);

// Handle to a running routine, for StopCoroutine.
struct Coroutine {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace fc
