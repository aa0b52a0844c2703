// Behaviour bookkeeping: lifecycle hooks in order, and the routines a behaviour owns.
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// Turns changes of a behaviour's state into hook calls, and owns the frames of its routines. The
// flags in lifecycle_ pair each OnDisable with an earlier OnEnable and keep Awake, Start and
// OnDestroy to one call. Stopping a routine only marks it; CleanUpRoutines frees the frame once
// steppingDepth_ is back to 0, so hooks and routines may start or stop routines while one is
// executing.
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }

Behaviour::~Behaviour() {
    // Ended before the frames go, so guarded callbacks are already dropped while the routines'
    // locals are destroyed.
    lifetime_.End();
    for (auto& r : routines_)
        if (r.top) r.top.destroy();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

// On an inactive object only the flag changes, and EngineAwakeAndEnable reads it later. Disabling
// this way leaves routines running, unlike EngineDisable.
void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject() || !gameObject()->activeInHierarchy() || lifecycle_.destroyed) return;
    if (value) {
        EngineAwakeAndEnable();
    } else if (lifecycle_.enabledCalled) {
        lifecycle_.enabledCalled = false;
        OnDisable();
    }
}

void Behaviour::EngineAwakeAndEnable() {
    if (lifecycle_.destroyed) return;
    // While the engine is building, the call is queued and no hook runs yet.
    if (Engine::Exists() && Engine::Get().building()) {
        Engine::Get().QueueAwake(this);
        return;
    }
    if (!lifecycle_.awoken) {
        lifecycle_.awoken = true;
        Awake();
    }
    // Tested after Awake, which may itself have disabled the behaviour or deactivated its object.
    if (enabled_ && !lifecycle_.enabledCalled && gameObject()->activeInHierarchy()) {
        // Set before the hook, so that disabling from inside OnEnable still calls OnDisable.
        lifecycle_.enabledCalled = true;
        OnEnable();
    }
}

void Behaviour::EngineDisable() {
    if (lifecycle_.enabledCalled) {
        lifecycle_.enabledCalled = false;
        OnDisable();
    }
    StopAllCoroutines();
}

void Behaviour::EngineStart() {
    if (lifecycle_.started || lifecycle_.destroyed) return;
    lifecycle_.started = true;
    Start();
}

void Behaviour::EngineDestroy() {
    if (lifecycle_.destroyed) return;
    EngineDisable();
    // Set before OnDestroy, so a routine started there is refused and a nested destroy returns at
    // once.
    lifecycle_.destroyed = true;
    // A behaviour that never woke gets no OnDestroy.
    if (lifecycle_.awoken) OnDestroy();
    StopAllCoroutines();
}

Coroutine Behaviour::StartCoroutine(Routine routine) { return StartCoroutine("", std::move(routine)); }

Coroutine Behaviour::StartCoroutine(const std::string& name, Routine routine) {
    if (!routine.valid()) return {};
    if (lifecycle_.destroyed || !gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                          (gameObject() ? gameObject()->name : std::string()) + "' is inactive!");
        return {};
    }
    unsigned long long id = nextRoutineId_++;
    // The entry takes over the frame from the Routine, and from here CleanUpRoutines or the
    // destructor must destroy it.
    routines_.push_back({routine.Release(), name, id, false, false});
    // A routine runs at once up to its first wait, as the one who started it expects.
    ++steppingDepth_;
    for (auto& entry : routines_) {
        if (entry.id != id) continue;
        RoutineEntry copy = entry;  // the vector may grow while the routine runs
        copy.running = true;
        copy.top.resume();
        break;
    }
    --steppingDepth_;
    CleanUpRoutines();
    // The routine may already have finished and been removed; its id then matches nothing, and
    // stopping it is harmless.
    return {id};
}

// A routine may stop itself this way: it runs on to its next wait, and its frame is freed after
// that.
void Behaviour::StopCoroutine(Coroutine routine) {
    for (auto& r : routines_)
        if (r.id == routine.id) r.stopRequested = true;
    CleanUpRoutines();
}

void Behaviour::StopCoroutine(const std::string& name) {
    for (auto& r : routines_)
        if (!name.empty() && r.name == name) r.stopRequested = true;
    CleanUpRoutines();
}

void Behaviour::StopAllCoroutines() {
    for (auto& r : routines_) r.stopRequested = true;
    CleanUpRoutines();
}

bool Behaviour::IsRoutineRunning(const std::string& name) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const RoutineEntry& r) {
        // Marked or finished entries can linger until the next clean-up, so they are not counted
        // as running.
        return r.name == name && !r.stopRequested && r.top && !r.top.done();
    });
}

std::size_t Behaviour::RunningRoutineCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) {
        return !r.stopRequested && r.top && !r.top.done();
    });
}

void Behaviour::EngineStepRoutines(bool fixedStep) {
    ++steppingDepth_;
    // Only routines that existed before this step run in it; new ones started by them wait.
    std::vector<unsigned long long> ids;
    // Ids are kept instead of iterators because a routine that starts another may make the vector
    // reallocate. With ids 1, 2 and 3, if 1 stops 3 and starts 4, this step still runs 2, skips 3
    // and leaves 4 for the next step.
    for (const auto& r : routines_) ids.push_back(r.id);
    Handle<Behaviour> self(this);
    for (auto id : ids) {
        auto it = std::find_if(routines_.begin(), routines_.end(),
                               [&](const RoutineEntry& r) { return r.id == id; });
        if (it == routines_.end() || it->stopRequested) continue;
        RoutineEntry entry = *it;
        StepRoutine(entry, fixedStep);
        if (!self) return;  // cannot happen: destroys are deferred; kept as a guard
    }
    --steppingDepth_;
    CleanUpRoutines();
}

void Behaviour::CleanUpRoutines() {
    // A routine frame may only be destroyed when no routine of this behaviour is executing.
    if (steppingDepth_ > 0) return;
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->stopRequested || !it->top || it->top.done()) {
            // Entries are copied while routines run, so dropping one does not free its frame; it
            // is destroyed by hand before the erase.
            if (it->top) it->top.destroy();
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
