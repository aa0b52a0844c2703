// Scene root ownership.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// Moves root objects into and out of a scene's ownership. AdoptRoot and ReleaseRoot both change
// roots_ first and then announce the new hierarchy.
Scene::~Scene() { roots_.clear(); }

GameObject* Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    // Taken before the move below empties object; the pointer is used at once, so object must not
    // be null.
    GameObject* raw = object.get();
    raw->VisitTree(
        [&](const GameObject& o) {
            const_cast<GameObject&>(o).EngineSetScene(this);
            return true;
        },
        true);
    raw->transform().parent_ = nullptr;
    raw->transform().WorldChanged();
    roots_.push_back(std::move(object));
    detail::HierarchyChanged();
    raw->RefreshActivity();  // a root is as active as its own flag says
    return raw;
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&](const auto& r) { return r.get() == object; });
    // An object that is not a root here gives null and changes nothing.
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    detail::HierarchyChanged();
    return owned;
}

}  // namespace engine
