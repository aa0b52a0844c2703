// The frame loop in its fixed order, scene loading, deferred destroys and application events.
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Time.h"
#include "engine/input/Physics2D.h"

namespace engine {

namespace {
using EngineSlot = InstanceSlot<Engine, SecondInstall::Refuse>;
// Counted in scaled game time, so a timeScale of 0.5 halves how often fixed steps come in real
// time.
constexpr double kFixedStep = 0.02;
}  // namespace

Engine::Engine() {
    EngineSlot::Use(this, "only one engine may run at a time");
    Time::clock() = {};
    Physics2D::ResetTriggers();
    // Neither scene comes from the registry. The empty active one stands in until LoadPendingScene
    // replaces it, so code that walks both scenes needs no null check.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    active_ = std::make_unique<Scene>("Untitled", -1);
    detail::HierarchyChanged();
}

Engine::~Engine() {
    // Tear down with the lifecycle hooks, as a quit would.
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        // The hooks run over both scenes, inactive objects included, before either scene is freed,
        // so a hook can still reach objects of the other one.
        for (const auto& root : scene->rootObjects()) {
            root->VisitTree(
                [](const GameObject& o) {
                    for (Behaviour* b : o.GetComponents<Behaviour>()) b->EngineDestroy();
                    return true;
                },
                true);
        }
    }
    active_.reset();
    persistent_.reset();
    // Released last, so hooks and destructors that run during the teardown still find this engine
    // through Get.
    EngineSlot::Release(this);
    // The lists behind detail::AllOfType are static and outlive the engine. Without this they
    // would still pass as current while pointing into the freed scenes.
    detail::HierarchyChanged();
}

Engine& Engine::Get() {
    Engine* current = EngineSlot::Current();
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}
bool Engine::Exists() {
    return EngineSlot::Current() != nullptr;
}

void Engine::RegisterScene(const std::string& name, int buildIndex, SceneBuilder build) {
    scenes_[name] = {buildIndex, std::move(build)};
}
bool Engine::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
// Scans in name order, so if two scenes share an index the alphabetically first name is returned.
std::optional<std::string> Engine::SceneNameAt(int buildIndex) const {
    for (const auto& [name, entry] : scenes_)
        if (entry.first == buildIndex) return name;
    return std::nullopt;
}

// Only records the request; the load itself happens near the end of RunFrame, so the caller's
// scene stays intact for the rest of the frame.
void Engine::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> async) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been registered");
        // Marked done although nothing was loaded, so code waiting on isDone does not wait
        // forever; progress stays 0.
        if (async) async->isDone = true;
        return;
    }
    // One slot, not a queue: the last valid request made before the load wins.
    pendingLoad_ = PendingLoad{name, std::move(async)};
}

void Engine::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

Engine::BuildScope::BuildScope() { ++Engine::Get().buildDepth_; }
Engine::BuildScope::~BuildScope() {
    Engine& e = Engine::Get();
    // Nested scopes only count. An Instantiate inside a template's build goes from 1 to 2 and back
    // to 1 without a flush, and the outermost scope then awakes everything together.
    if (--e.buildDepth_ == 0) e.FlushAwakes();
}

// Ids are queued rather than pointers, so an object freed before the queue is worked off is found
// to be gone instead of being dereferenced.
void Engine::QueueAwake(Behaviour* behaviour) { pendingAwake_.push_back(behaviour->GetInstanceID()); }
void Engine::QueueDestroy(InstanceId id) { pendingDestroy_.push_back(id); }

void Engine::FlushAwakes() {
    // Awake may build more objects; those are queued and flushed in the same loop.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        auto* b = static_cast<Behaviour*>(detail::FindLiveObject(pendingAwake_[i]));
        // A behaviour whose object is inactive is passed over here and still leaves the queue.
        if (b && b->gameObject()->activeInHierarchy()) b->EngineAwakeAndEnable();
    }
    pendingAwake_.clear();
}

void Engine::VisitAllObjects(const std::function<void(GameObject&)>& visit) const {
    for (Scene* scene : {persistent_.get(), active_.get()}) {
        for (const auto& root : scene->rootObjects()) {
            root->VisitTree(
                [&](const GameObject& o) {
                    visit(const_cast<GameObject&>(o));
                    return true;
                },
                true);
        }
    }
}

const std::vector<GameObject*>& Engine::AllObjects() const {
    // The result is the member itself, so a call made after a tree change rewrites the list under
    // anyone still reading it. ActiveBehaviours hands out separate lists instead.
    if (allObjectsGeneration_ != detail::generations.hierarchy) {
        allObjects_.clear();
        VisitAllObjects([&](GameObject& o) { allObjects_.push_back(&o); });
        allObjectsGeneration_ = detail::generations.hierarchy;
    }
    return allObjects_;
}

std::shared_ptr<const Engine::BehaviourList> Engine::ActiveBehaviours() const {
    if (activeBehaviours_ && activeBehaviours_->generation == detail::generations.hierarchy)
        return activeBehaviours_;
    // A new list is allocated rather than the old one refilled, since a frame pass may still be
    // iterating the old one when a callback asks for the current one.
    auto list = std::make_shared<BehaviourList>();
    list->generation = detail::generations.hierarchy;
    list->destroyed = detail::generations.destroyed;
    for (Scene* scene : {persistent_.get(), active_.get()}) {
        for (const auto& root : scene->rootObjects()) {
            root->VisitTree(
                [&](const GameObject& o) {
                    // Disabled behaviours are listed too. ForEachBehaviour tests enabled at the
                    // moment of the call, so the routine and application event passes can include
                    // them.
                    for (Behaviour* b : o.behaviours()) {
                        list->behaviours.push_back(b);
                        list->ids.push_back(b->GetInstanceID());
                    }
                    return true;
                },
                false);
        }
    }
    activeBehaviours_ = std::move(list);
    return activeBehaviours_;
}

std::vector<InstanceId> Engine::CollectActiveBehaviours() const {
    return ActiveBehaviours()->ids;
}

void Engine::ForEachBehaviour(const BehaviourList& list,
                              const std::function<void(Behaviour&)>& call, bool needEnabled) {
    for (std::size_t i = 0; i < list.ids.size(); ++i) {
        // While nothing has been freed since the list was made its pointers are good; after
        // that each is looked up by id, as a destroyed one must read as gone.
        auto* b = detail::generations.destroyed == list.destroyed
                      ? list.behaviours[i]
                      : static_cast<Behaviour*>(detail::FindLiveObject(list.ids[i]));
        // State is checked right before each call, so a behaviour destroyed, deactivated or
        // disabled by an earlier one in the same pass is skipped.
        if (!b || b->lifecycle().destroyed || !b->lifecycle().awoken) continue;
        if (!b->gameObject()->activeInHierarchy()) continue;
        if (needEnabled && !b->enabled()) continue;
        call(*b);
    }
}

void Engine::RunFrame(double realDt) {
    Time::Clock& clock = Time::clock();
    // With realDt 0.016 and timeScale 0.5, dt is 0.008. At timeScale 0 Update still runs, with a
    // deltaTime of 0, but no time builds up for fixed steps.
    const double dt = realDt * clock.timeScale;
    clock.frameCount += 1;
    clock.deltaTime = static_cast<float>(dt);
    clock.unscaledDeltaTime = static_cast<float>(realDt);
    clock.time += dt;
    clock.realtime += realDt;

    // 1. Results that other threads posted.
    mainThread_.Drain();
    // 2. Input.
    input_.BeginFrame();
    // 3. Start for new behaviours, then Update.
    auto list = ActiveBehaviours();
    // A full pass of its own, so the Start calls for this list come before its first Update.
    ForEachBehaviour(*list, [](Behaviour& b) { b.EngineStart(); });
    ForEachBehaviour(*list, [](Behaviour& b) {
        // A behaviour that was disabled during the Start pass and enabled by another's Update has
        // not started yet; this holds it back until a later frame has run its Start.
        if (b.lifecycle().started) b.Update();
    });
    // 4. Fixed steps, as many as the elapsed time asks for.
    fixedAccumulator_ += dt;
    // The remainder carries over: a dt of 0.05 runs two steps and leaves 0.01, and a second 0.05
    // then makes 0.06 and runs three. The small tolerance keeps rounding from delaying a step when
    // the sum lands just under 0.02.
    while (fixedAccumulator_ + 1e-9 >= kFixedStep) {
        fixedAccumulator_ -= kFixedStep;
        clock.inFixedStep = true;
        // Fetched for each step, since the step before may have changed the tree.
        auto fixedList = ActiveBehaviours();
        ForEachBehaviour(*fixedList, [](Behaviour& b) {
            if (b.lifecycle().started) b.FixedUpdate();
        });
        // Runs after the whole FixedUpdate pass, so triggers are tested against the positions that
        // pass left behind.
        Physics2D::UpdateTriggers();
        for (auto& hook : fixedStepHooks) hook();
        // The false lets routines go on while their behaviour is disabled; an inactive object
        // still stops them.
        ForEachBehaviour(
            *fixedList, [](Behaviour& b) { b.EngineStepRoutines(true); }, false);
        clock.inFixedStep = false;
    }
    // 5. Routines whose wait is over, then LateUpdate.
    list = ActiveBehaviours();
    ForEachBehaviour(
        *list, [](Behaviour& b) { b.EngineStepRoutines(false); }, false);
    ForEachBehaviour(*list, [](Behaviour& b) {
        if (b.lifecycle().started) b.LateUpdate();
    });
    // 6. Render.
    if (renderHook) renderHook();
    // 7. Destroys, then the scene load that was asked for.
    ProcessDestroys();
    // Objects already queued are gone before the old scene is unloaded. The second ProcessDestroys
    // takes what the unload hooks, the scene's build or its Awakes queued, so it does not linger
    // into the next frame.
    LoadPendingScene();
    ProcessDestroys();
    for (auto& hook : endOfFrameHooks) hook();
}

void Engine::ProcessDestroys() {
    // Destroy hooks may queue further objects; the growing vector is read by index and they are
    // handled in this same pass.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* o = detail::FindLiveObject(pendingDestroy_[i]);
        if (!o) continue;  // already gone: a second destroy is harmless
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            Handle<GameObject> handle(go);
            go->VisitTree(
                [](const GameObject& node) {
                    for (Behaviour* b : node.GetComponents<Behaviour>()) b->EngineDestroy();
                    return true;
                },
                true);
            // A hook may have led to the object being freed, after which go must not be touched;
            // the handle tells.
            if (!handle) continue;
            if (Transform* parent = go->transform().parent()) {
                auto& kids = parent->children_;
                auto it = std::find_if(kids.begin(), kids.end(),
                                       [&](const auto& k) { return k.get() == go; });
                if (it != kids.end()) {
                    // Ownership is taken out before the erase, so the subtree is freed at the end
                    // of this block, when the parent's list is already consistent and the change
                    // announced.
                    auto doomed = std::move(*it);
                    kids.erase(it);
                    detail::HierarchyChanged();
                }
            } else if (go->scene()) {
                auto doomed = go->scene()->ReleaseRoot(go);
            }
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->EngineDestroy();
            if (dynamic_cast<Transform*>(c)) continue;  // a transform goes with its object
            c->gameObject()->EngineRemoveComponent(c);
        }
    }
    pendingDestroy_.clear();
}

void Engine::LoadPendingScene() {
    if (!pendingLoad_) return;
    // Taken out and cleared before any hook or builder runs, so a load requested by one of them is
    // kept for a later frame instead of being wiped here.
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    // Unload: every object of the old scene is destroyed with its hooks.
    for (const auto& root : active_->rootObjects()) {
        root->VisitTree(
            [](const GameObject& o) {
                for (Behaviour* b : o.GetComponents<Behaviour>()) b->EngineDestroy();
                return true;
            },
            true);
    }
    // active_ is null from here until the new scene is made, so nothing in between may walk the
    // scenes or ask for the active one.
    active_.reset();
    Physics2D::ResetTriggers();
    // The lookup cannot miss: RequestLoad accepts only registered names, and registrations are
    // never removed.
    const auto& [index, build] = scenes_.at(load.name);
    active_ = std::make_unique<Scene>(load.name, index);
    detail::HierarchyChanged();
    {
        // The inner block closes the scope before the operation is marked done, so whoever sees
        // isDone finds the new scene's queued Awakes already run.
        BuildScope scope;
        build();
    }
    if (load.async) {
        load.async->progress = 1;
        load.async->isDone = true;
    }
}

void Engine::DeliverFocus(bool hasFocus) {
    // The temporary shared pointer lives until the call ends, so the list survives even if a
    // callback causes a new one to be cached.
    ForEachBehaviour(
        *ActiveBehaviours(), [&](Behaviour& b) { b.OnApplicationFocus(hasFocus); }, false);
}
void Engine::DeliverPause(bool paused) {
    ForEachBehaviour(
        *ActiveBehaviours(), [&](Behaviour& b) { b.OnApplicationPause(paused); }, false);
}
void Engine::DeliverQuit() {
    ForEachBehaviour(
        *ActiveBehaviours(), [](Behaviour& b) { b.OnApplicationQuit(); }, false);
    // Run here as well, so that what these hooks flush does not depend on another frame.
    for (auto& hook : endOfFrameHooks) hook();
}

// ---- free functions ----

void Destroy(GameObject* object) {
    // Null is ignored. The object stays usable until ProcessDestroys runs, so code after the call
    // may still read it.
    if (object) Engine::Get().QueueDestroy(object->GetInstanceID());
}
void Destroy(Component* component) {
    if (component) Engine::Get().QueueDestroy(component->GetInstanceID());
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform().parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects");
        return;
    }
    Scene* from = object->scene();
    Engine& e = Engine::Get();
    if (from == &e.persistentScene()) return;
    // Ownership passes straight from one scene to the other, and the children move along with
    // their root.
    e.persistentScene().AdoptRoot(from->ReleaseRoot(object));
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Vector3 eulerAngles,
                        Transform* parent) {
    // Holds Awake back until the function returns, so it sees the final position and angles.
    // Inside an outer scope the returned object is not awake yet.
    Engine::BuildScope scope;
    GameObject* root = GameObject::Create(prefab.name + "(Clone)", parent);
    if (prefab.build) prefab.build(*root);
    // Set after the build, so the arguments replace any angles or position the template gave its
    // root; the overload without them keeps the template's.
    root->transform().localEulerAngles = eulerAngles;
    root->transform().SetPosition(position);
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    Engine::BuildScope scope;
    GameObject* root = GameObject::Create(prefab.name + "(Clone)", parent);
    if (prefab.build) prefab.build(*root);
    return root;
}

GameObject* FindGameObject(const std::string& name, bool includeInactive) {
    // Persistent objects are listed first, so one of them wins over a namesake in the active
    // scene. Names are compared on each call, so a rename needs no refresh of the list.
    for (GameObject* o : Engine::Get().AllObjects())
        if (o->name == name && (includeInactive || o->activeInHierarchy())) return o;
    return nullptr;
}

void SceneManager::LoadScene(const std::string& name) { Engine::Get().RequestLoad(name); }
void SceneManager::LoadScene(int buildIndex) {
    auto name = Engine::Get().SceneNameAt(buildIndex);
    if (!name) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been registered");
        return;
    }
    Engine::Get().RequestLoad(*name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // For an unknown name the operation comes back already done; otherwise it completes when a
    // frame reaches its load step.
    Engine::Get().RequestLoad(name, op);
    return op;
}
Scene& SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

int Screen::width() { return Engine::Get().screenWidth(); }
int Screen::height() { return Engine::Get().screenHeight(); }

}  // namespace engine
