// Components and behaviours: the pieces of behaviour attached to game objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Engine side: the number of this component's class (see detail::ComponentCast), given when
    // it is attached, once it is fully made.
    std::uint32_t EngineClassIndex() const { return classIndex_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;  // the owner; outlives the component
    std::uint32_t classIndex_ = std::numeric_limits<std::uint32_t>::max();
};

namespace detail {

// A small number for each component class, handed out the first time one is attached.
std::uint32_t ClassIndexOf(const std::type_info& type);

// Where each component class keeps its T part, found once by a dynamic cast and then read from
// a table: looking components up by type is what the frame does most, and a dynamic cast that
// fails compares class names all the way up the class tree. Within one complete class the place
// of a base never changes, so one offset per class is exact.
inline constexpr std::ptrdiff_t kCastUnknown = std::numeric_limits<std::ptrdiff_t>::min();
inline constexpr std::ptrdiff_t kCastNone = kCastUnknown + 1;

template <class T>
std::vector<std::ptrdiff_t>& CastOffsets() {
    static std::vector<std::ptrdiff_t> offsets;
    return offsets;
}

template <class T>
T* ComponentCast(Component* c) {
    const std::uint32_t index = c->EngineClassIndex();
    std::vector<std::ptrdiff_t>& offsets = CastOffsets<T>();
    if (index < offsets.size() && offsets[index] != kCastUnknown) {
        if (offsets[index] == kCastNone) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offsets[index]);
    }
    T* t = dynamic_cast<T*>(c);
    // A component not attached yet has no class number: it is cast the slow way every time.
    if (index != std::numeric_limits<std::uint32_t>::max()) {
        if (index >= offsets.size()) offsets.resize(index + 1, kCastUnknown);
        offsets[index] = t ? static_cast<const char*>(static_cast<const void*>(t)) -
                                 reinterpret_cast<const char*>(c)
                           : kCastNone;
    }
    return t;
}

}  // namespace detail

// A component with lifecycle hooks. The engine keeps the bookkeeping (awake, started, enabled);
// subclasses override only the hooks they need.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Timed routines, owned by this behaviour; they stop when it is destroyed or deactivated.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(const std::string& name, Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();
    bool IsRoutineRunning(const std::string& name) const;
    std::size_t RunningRoutineCount() const;

    // This behaviour's lifetime: connections held here are removed, and callbacks guarded by it
    // dropped, when the behaviour is destroyed (see engine/core/Connection.h).
    Lifetime& lifetime() { return lifetime_; }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

    // Engine side: not for game code.
    struct Lifecycle {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  // OnEnable ran and OnDisable has not
        bool destroyed = false;
    };
    const Lifecycle& lifecycle() const { return lifecycle_; }
    void EngineAwakeAndEnable();
    void EngineDisable();
    void EngineStart();
    void EngineDestroy();
    void EngineStepRoutines(bool fixedStep);

private:
    void CleanUpRoutines();
    bool enabled_ = true;
    Lifecycle lifecycle_;
    std::vector<RoutineEntry> routines_;
    unsigned long long nextRoutineId_ = 1;
    int steppingDepth_ = 0;
    Lifetime lifetime_;
};

}  // namespace engine
