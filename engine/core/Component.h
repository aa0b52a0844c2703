// Components and behaviours: the pieces of behaviour attached to game objects.
#pragma once

#include <string>
#include <vector>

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

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;  // the owner; outlives the component
};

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
};

}  // namespace engine
