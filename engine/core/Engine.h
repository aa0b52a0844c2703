// The engine runtime: scenes, the frame loop in its fixed order, deferred destroy and events.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/net/MainThreadQueue.h"

namespace engine {

// A template ("prefab"): builds an object tree with its components and preset fields.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// Progress of an asynchronous scene load.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();       // the running engine; there is exactly one while it lives
    static bool Exists();

    // Scenes, registered by name and build index.
    using SceneBuilder = std::function<void()>;
    void RegisterScene(const std::string& name, int buildIndex, SceneBuilder build);
    bool HasScene(const std::string& name) const;
    std::optional<std::string> SceneNameAt(int buildIndex) const;
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    void RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> async = nullptr);
    bool LoadPending() const { return pendingLoad_.has_value(); }

    // One frame of `dt` seconds, in the fixed order: main-thread queue, input, Start/Update,
    // fixed steps, routines and LateUpdate, render, destroys and scene load.
    void RunFrame(double dt);

    // Application events, delivered to every awake behaviour of an active object.
    void DeliverFocus(bool hasFocus);
    void DeliverPause(bool paused);
    void DeliverQuit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Objects built inside a build scope are awoken together when the outermost scope ends,
    // so that a template's preset fields are in place before Awake runs.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
    };
    bool building() const { return buildDepth_ > 0; }
    void QueueAwake(Behaviour* behaviour);
    void QueueDestroy(InstanceId id);

    InputSystem& input() { return input_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // Extension points for the platform and services.
    std::function<void()> renderHook;        // step 6
    std::vector<std::function<void()>> fixedStepHooks;  // after FixedUpdate (physics triggers)
    std::vector<std::function<void()>> endOfFrameHooks; // after destroys (preferences flush)

    // All behaviours of live, active objects in the persistent scene and the active scene.
    std::vector<InstanceId> CollectActiveBehaviours() const;
    // The same, as the frame loop keeps them: a list that is made again only after the object
    // tree has changed, so a frame in which nothing was made, moved, turned on or off or
    // destroyed costs no walk of the tree. A list handed out never changes; its pointers are
    // good while detail::generations.destroyed equals `destroyed`.
    struct BehaviourList {
        std::uint64_t generation = 0;
        std::uint64_t destroyed = 0;
        std::vector<Behaviour*> behaviours;
        std::vector<InstanceId> ids;
    };
    std::shared_ptr<const BehaviourList> ActiveBehaviours() const;
    // Depth-first over every object of both scenes, parents before children; `visit` may change
    // the tree.
    void VisitAllObjects(const std::function<void(GameObject&)>& visit) const;
    // Every object of both scenes in the order VisitAllObjects visits them, kept between calls
    // until the tree changes. Read it through before changing the tree.
    const std::vector<GameObject*>& AllObjects() const;

private:
    void FlushAwakes();
    void ProcessDestroys();
    void LoadPendingScene();
    void ForEachBehaviour(const BehaviourList& list, const std::function<void(Behaviour&)>& call,
                          bool needEnabled = true);

    std::map<std::string, std::pair<int, SceneBuilder>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> async;
    };
    std::optional<PendingLoad> pendingLoad_;
    int buildDepth_ = 0;
    std::vector<InstanceId> pendingAwake_;
    std::vector<InstanceId> pendingDestroy_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    InputSystem input_;
    MainThreadQueue mainThread_;
    mutable std::shared_ptr<const BehaviourList> activeBehaviours_;
    mutable std::uint64_t allObjectsGeneration_ = 0;
    mutable std::vector<GameObject*> allObjects_;
};

// Free functions as game code uses them.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
GameObject* Instantiate(const Prefab& prefab, Vector3 position = {}, Vector3 eulerAngles = {},
                        Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent);

// Finds active objects by name, or every object when asked to include inactive ones.
GameObject* FindGameObject(const std::string& name, bool includeInactive = false);

namespace detail {
// Every component that is a T, with its object, in the order of Engine::AllObjects, kept until
// the tree changes. Read it through before changing the tree.
template <class T>
const std::vector<std::pair<GameObject*, T*>>& AllOfType() {
    struct Found {
        std::uint64_t generation = 0;
        std::vector<std::pair<GameObject*, T*>> all;
    };
    static Found found;
    if (found.generation != generations.hierarchy) {
        found.all.clear();
        for (GameObject* o : Engine::Get().AllObjects())
            for (T* t : o->GetComponents<T>()) found.all.emplace_back(o, t);
        found.generation = generations.hierarchy;
    }
    return found.all;
}
}  // namespace detail

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (const auto& [o, t] : detail::AllOfType<T>())
        if (includeInactive || o->activeInHierarchy()) out.push_back(t);
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene& GetActiveScene();
};

class Screen {
public:
    static int width();
    static int height();
};

}  // namespace engine
