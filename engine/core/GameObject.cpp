// Game objects and transforms: the hierarchy, activity changes and world placement.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Keeps a tree of owned objects: a parent's transform owns its children, and objects without a
// parent are handed to the scene. World placement is worked out on demand, since a changed local
// value or a new parent marks the subtree stale and the next read recomputes it. Activity changes
// take two steps: RefreshActivity corrects the cached flags of the subtree, then PropagateActivity
// runs the behaviours' hooks, so callers must note the old state before they change anything.
// Changes to the tree also advance a shared counter through detail::HierarchyChanged, by which
// caches notice them.
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns v counterclockwise about the z axis and leaves z alone: (1, 0, 5) by 90 degrees gives
// about (0, 1, 5). A zero angle returns v untouched, free of rounding.
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

namespace detail {
std::uint32_t ClassIndexOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::uint32_t> indices;
    // The size is read before the insertion, so the first type gets 0, the next 1, and so on. For
    // a type already listed, emplace inserts nothing and its old index comes back.
    return indices.emplace(type, static_cast<std::uint32_t>(indices.size())).first->second;
}
}  // namespace detail

// ---- Transform ----

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children_[index]->transform();
}

Transform* Transform::Find(const std::string& childName) const {
    for (const auto& c : children_)
        if (c->name == childName) return &c->transform();
    return nullptr;
}

// Roots are looked up in the scene's list, children in the parent's. Gives -1 if the object is in
// neither.
int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject()->scene()->rootObjects();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    int from = GetSiblingIndex();
    // With four children, 9 becomes 3 and -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == index) return;
    auto moving = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index counts places after the removal, so it is the final one: moving A from 0 to 2 in A
    // B C D leaves B C D, then B C A D.
    list.insert(list.begin() + index, std::move(moving));
    detail::HierarchyChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    GameObject* self = gameObject();
    bool wasActive = self->activeInHierarchy();
    // Must be read while the old parent is still linked, as the world position follows from the
    // parent chain.
    Vector3 world = position();
    std::unique_ptr<GameObject> owned;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& c) { return c.get() == self; });
        // Ownership is held here between the two lists; erasing the entry without this move would
        // destroy the object.
        owned = std::move(*it);
        list.erase(it);
    } else {
        owned = self->scene()->ReleaseRoot(self);
    }
    parent_ = newParent;
    WorldChanged();
    if (newParent) {
        Scene* scene = newParent->gameObject()->scene();
        // Inactive descendants are included, so the whole subtree names the new parent's scene.
        self->VisitTree(
            [&](const GameObject& o) {
                const_cast<GameObject&>(o).EngineSetScene(scene);
                return true;
            },
            true);
        newParent->children_.push_back(std::move(owned));
    } else {
        self->scene()->AdoptRoot(std::move(owned));
    }
    detail::HierarchyChanged();
    // The flags are corrected before the position is restored, and the hooks come last, so they
    // see the finished move.
    self->RefreshActivity();
    if (worldPositionStays) SetPosition(world);
    self->PropagateActivity(wasActive);
}

void Transform::WorldChanged() {
    if (stale_) return;
    stale_ = true;
    for (const auto& c : children_) c->transform_->WorldChanged();
}

void Transform::Refresh() const {
    if (!stale_) return;
    if (parent_) parent_->Refresh();
    // From this transform up through its parents, in the order the values always were.
    Vector3 s = localScale;
    // Multiplying and adding upward from the local value, rather than reusing the parent's cached
    // result, keeps the order of float operations, on which the last bits depend. A local turn of
    // 15 under a parent turned 30 gives 45.
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale);
    float r = localEulerAngles.z;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localEulerAngles.z;
    worldScale_ = s;
    worldTurn_ = r;
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition) : Vector3(localPosition);
    stale_ = false;
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

float Transform::WorldRotationZ() const {
    Refresh();
    return worldTurn_;
}

// Scales, turns, then moves, and passes the result up the chain. With scale 2, turn 90 and
// position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = Rotate(Vector3::Scale(local, localScale), localEulerAngles.z) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost parent first: (5, 2, 0) in that example goes back to
// (1, 0, 0). An axis scaled to 0 cannot be undone and yields 0 instead of a division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition, -localEulerAngles.z);
    auto inv = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {p.x * inv(localScale.x), p.y * inv(localScale.y), p.z * inv(localScale.z)};
}

Vector3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

void Transform::SetPosition(Vector3 world) {
    // Writing through localPosition also marks the world values stale.
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// ---- GameObject ----

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    transform_ = std::make_unique<Transform>();
    transform_->gameObject_ = this;
}

GameObject::~GameObject() {
    // Children first, then components, so that nothing outlives what it hangs from.
    transform_->children_.clear();
    behaviours_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(objectName)));
    GameObject* raw = object.get();
    if (parent) {
        raw->scene_ = parent->gameObject()->scene();
        raw->transform_->parent_ = parent;
        // A copy of the parent's state is enough, because a new object's own flag starts on.
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
        detail::HierarchyChanged();
    } else {
        Engine::Get().activeScene().AdoptRoot(std::move(object));
    }
    return raw;
}

Scene* GameObject::scene() const { return scene_; }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    detail::HierarchyChanged();
    // Every flag below is right before the first OnEnable or OnDisable runs, so that what those
    // hooks ask of the tree (or change in it) sees the new state.
    RefreshActivity();
    PropagateActivity(wasActive);
}

void GameObject::RefreshActivity() {
    const Transform* parent = transform_->parent_;
    const bool active = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // then nothing below changes either
    activeInHierarchy_ = active;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& kid : o->transform_->children_) {
            const bool kidActive = kid->activeSelf_ && o->activeInHierarchy_;
            // A child's flag depends only on its own switch and its parent's flag, so if it stays
            // the same, its whole branch does too.
            if (kidActive == kid->activeInHierarchy_) continue;
            kid->activeInHierarchy_ = kidActive;
            stack.push_back(kid.get());
        }
    }
}

void GameObject::PropagateActivity(bool wasActive) {
    bool isActive = activeInHierarchy();
    if (wasActive == isActive) return;
    // This object and the descendants whose own flags are on change state together.
    std::vector<Handle<Behaviour>> affected;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (Behaviour* b : o->behaviours_) affected.emplace_back(b);
        for (const auto& kid : o->transform_->children_)
            if (kid->activeSelf_) stack.push_back(kid.get());
    }
    for (auto& h : affected) {
        if (!h) continue;
        if (isActive) {
            // An earlier hook may have switched this object off again, so its state is asked anew.
            if (h->gameObject()->activeInHierarchy()) h->EngineAwakeAndEnable();
        } else {
            h->EngineDisable();
        }
    }
}

void GameObject::VisitTree(const std::function<bool(const GameObject&)>& visit,
                           bool includeInactive) const {
    // Tests the objects' own switches, not the parents above: a walk started under an inactive
    // parent still visits.
    if (!includeInactive && !activeSelf_) return;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!visit(*o)) return;
        const auto& kids = o->transform_->children_;
        // Pushed in reverse so that the first child is popped first and its branch is finished
        // before the next sibling.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (includeInactive || (*it)->activeSelf_) stack.push_back(it->get());
    }
}

GameObject* GameObject::FindDescendant(const std::string& descendantName, bool includeInactive) {
    GameObject* found = nullptr;
    VisitTree(
        [&](const GameObject& o) {
            if (&o != this && o.name == descendantName) found = const_cast<GameObject*>(&o);
            return !found;
        },
        includeInactive);
    return found;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component* raw = component.get();
    // typeid on the dereferenced pointer gives the component's actual class, not Component.
    raw->classIndex_ = detail::ClassIndexOf(typeid(*raw));
    components_.push_back(std::move(component));
    detail::HierarchyChanged();
    auto* b = detail::ComponentCast<Behaviour>(raw);
    // Listed before its hook runs, so the hook already finds the component on its object.
    if (b) behaviours_.push_back(b);
    if (b && activeInHierarchy()) b->EngineAwakeAndEnable();
}

void GameObject::EngineRemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == component; });
    // The plain pointer goes first, while the component is alive; erasing from components_ then
    // frees it.
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), component),
                      behaviours_.end());
    if (it != components_.end()) components_.erase(it);
    detail::HierarchyChanged();
}

}  // namespace engine
