// Stepping timed routines: find the innermost awaited routine and resume it when its wait is over.
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine stopped by an unknown exception");
    }
}

namespace detail {
double RoutineClockNow() { return Time::timeAsDouble(); }
long long RoutineFrameNow() { return Time::frameCount(); }
}  // namespace detail

namespace {
// Seconds waits use a small tolerance so that 60 frames of 1/60 s count as one second.
constexpr double kTimeTolerance = 1e-6;

bool WaitIsOver(const RoutineWait& wait, bool fixedStep) {
    switch (wait.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::NextFrame:
            return !fixedStep && Time::frameCount() > wait.frame;
        case RoutineWait::Kind::Seconds:
            return !fixedStep && Time::frameCount() > wait.frame &&
                   Time::timeAsDouble() + kTimeTolerance >= wait.resumeAt;
        case RoutineWait::Kind::FixedUpdate:
            return fixedStep;
        case RoutineWait::Kind::Until:
            return !fixedStep && wait.until && wait.until();
        case RoutineWait::Kind::Child:
            return false;
    }
    return false;
}
}  // namespace

bool StepRoutine(RoutineEntry& entry, bool fixedStep) {
    if (!entry.top || entry.top.done()) return true;
    Routine::Handle inner = entry.top;
    while (inner.promise().child && !inner.promise().child.done()) inner = inner.promise().child;
    if (!WaitIsOver(inner.promise().wait, fixedStep)) return false;
    inner.promise().wait = {};
    entry.running = true;
    inner.resume();
    entry.running = false;
    return entry.top.done();
}

}  // namespace engine
