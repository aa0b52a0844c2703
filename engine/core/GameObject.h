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
class Transform;

// One of a transform's local values (its position, Euler angles or scale). It reads as a Vector3,
// and every write through it, whole or one axis at a time, tells the transform that its world
// values and those of everything under it are out of date. It belongs to its transform: it is
// not copied (read it into a Vector3 to keep its value).
class LocalVector3 {
public:
    class Axis {
    public:
        Axis(const Axis&) = delete;
        operator float() const { return value_; }
        Axis& operator=(float v) {
            value_ = v;
            Changed();
            return *this;
        }
        Axis& operator=(const Axis& o) { return *this = o.value_; }
        Axis& operator+=(float d) { return *this = value_ + d; }
        Axis& operator-=(float d) { return *this = value_ - d; }
        Axis& operator*=(float f) { return *this = value_ * f; }
        Axis& operator/=(float f) { return *this = value_ / f; }

    private:
        friend class LocalVector3;
        Axis(float v, Transform* owner) : value_(v), owner_(owner) {}
        void Changed();
        float value_;
        Transform* owner_;
    };

    LocalVector3(Transform* owner, Vector3 v) : x(v.x, owner), y(v.y, owner), z(v.z, owner) {}
    LocalVector3(const LocalVector3&) = delete;
    LocalVector3& operator=(const LocalVector3& o) { return *this = Vector3(o); }
    LocalVector3& operator=(Vector3 v) {
        x.value_ = v.x;
        y.value_ = v.y;
        z.value_ = v.z;
        x.Changed();
        return *this;
    }
    operator Vector3() const { return {x.value_, y.value_, z.value_}; }
    LocalVector3& operator+=(Vector3 d) { return *this = Vector3(*this) + d; }
    LocalVector3& operator-=(Vector3 d) { return *this = Vector3(*this) - d; }
    Vector3 operator+(Vector3 o) const { return Vector3(*this) + o; }
    Vector3 operator-(Vector3 o) const { return Vector3(*this) - o; }
    Vector3 operator*(float s) const { return Vector3(*this) * s; }
    bool operator==(const Vector3& o) const { return Vector3(*this) == o; }
    Vector2 xy() const { return {x.value_, y.value_}; }
    float Magnitude() const { return Vector3(*this).Magnitude(); }

    Axis x, y, z;
};

// Position, rotation (Euler degrees) and scale relative to the parent, plus the ordered children,
// which the transform owns. The world values (position, lossy scale, turn) are kept once worked
// out, until the transform's own local values or any parent's change or it moves to another
// parent; they are worked out exactly as from the local values each time, so they are the same
// to the bit.
class Transform : public Component {
public:
    LocalVector3 localPosition{this, Vector3::zero()};
    LocalVector3 localEulerAngles{this, Vector3::zero()};
    LocalVector3 localScale{this, Vector3::one()};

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
    friend class LocalVector3;
    // Marks this transform's world values and those of everything under it out of date. Below
    // a transform marked so, everything is marked too, so marking stops there.
    void WorldChanged();
    // Works the world values out again if they are out of date, its parents' first, so that a
    // transform whose values are current has parents whose values are current.
    void Refresh() const;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    mutable bool stale_ = true;
    mutable Vector3 worldPosition_, worldScale_;
    mutable float worldTurn_ = 0;
};

inline void LocalVector3::Axis::Changed() { owner_->WorldChanged(); }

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
