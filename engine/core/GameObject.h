// Game objects and their transforms: names, tags, layers, activity, components and children.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

// Position, rotation (Euler degrees) and scale relative to the parent, plus the ordered children,
// which the transform owns.
class Transform : public Component {
public:
    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale = Vector3::one();

    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& childName) const;  // a direct child by name
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // Moves this object under a new parent (nullptr: a root of its scene).
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;
    float WorldRotationZ() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
};

class GameObject : public Object {
public:
    // Creates an object in the active scene (or under `parent`).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by every change of activity or parent, so asking costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) return transform_.get();
        for (const auto& c : components_)
            if (auto* t = detail::ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(
            [&](const GameObject& o) {
                if (!found) found = o.GetComponent<T>();
                return !found;
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(
            [&](const GameObject& o) {
                for (T* t : o.GetComponents<T>()) out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_.get(); t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The behaviours among the components, kept as they are added and removed, so that the
    // frame loop does not search every component every frame.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    // Depth-first over this object and its descendants, parents before children; `visit`
    // returns false to stop. Inactive branches are skipped unless asked for.
    void VisitTree(const std::function<bool(const GameObject&)>& visit,
                   bool includeInactive = true) const;
    GameObject* FindDescendant(const std::string& descendantName, bool includeInactive = true);

    // Engine side.
    void EngineSetScene(Scene* scene) { scene_ = scene; }
    void EngineRemoveComponent(Component* component);

private:
    friend class Scene;
    friend class Transform;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component);
    void PropagateActivity(bool wasActive);
    // Brings activeInHierarchy of this object and its descendants in line with the activity
    // flags and the parent chain, after either changed.
    void RefreshActivity();

    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Behaviour*> behaviours_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ here and on every parent
    Scene* scene_ = nullptr;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
