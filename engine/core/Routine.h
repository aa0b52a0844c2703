// Timed routines: C++20 coroutines owned by a behaviour and resumed by the engine's frame loop.
#pragma once

#include <coroutine>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Routine;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, FixedUpdate, Until, Child };
    Kind kind = Kind::None;
    double resumeAt = 0;        // game time, for Seconds
    long long frame = 0;        // frame in which the routine suspended
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;   // innermost work while awaiting a routine
        std::coroutine_handle<promise_type> parent;  // resumed when this one finishes

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto p = h.promise().parent) return p;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting another routine runs it at once and continues when it has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        awaiting.promise().wait = {RoutineWait::Kind::Child, 0, 0, {}};
        awaiting.promise().child = handle_;
        handle_.promise().parent = awaiting;
        return handle_;
    }
    void await_resume() noexcept {
        if (handle_ && handle_.promise().parent) handle_.promise().parent.promise().child = {};
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
double RoutineClockNow();
long long RoutineFrameNow();
}  // namespace detail

// Awaitables.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::Seconds, detail::RoutineClockNow() + seconds,
                            detail::RoutineFrameNow(), {}};
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::NextFrame, 0, detail::RoutineFrameNow(), {}};
    }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::FixedUpdate, 0, detail::RoutineFrameNow(), {}};
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::Until, 0, detail::RoutineFrameNow(), predicate};
    }
    void await_resume() const noexcept {}
};

// A started routine, as its owner keeps it.
struct RoutineEntry {
    Routine::Handle top;
    std::string name;
    unsigned long long id = 0;
    bool running = false;
    bool stopRequested = false;
};

// Identifies a running routine so that it can be stopped.
struct Coroutine {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
};

// Resumes the routine if what it waits for has come; returns true when it has finished.
// `fixedStep` is true when called right after a fixed update.
bool StepRoutine(RoutineEntry& entry, bool fixedStep);

}  // namespace engine
