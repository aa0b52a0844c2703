// Base of every scene thing (objects and components), with ids and weak handles.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

using InstanceId = std::uint64_t;

// Every object and component gets a unique id and is listed in a registry while it lives,
// so that a weak handle can ask "is it still there?" without holding a pointer.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    InstanceId GetInstanceID() const { return id_; }

private:
    InstanceId id_;
};

namespace detail {
Object* FindLiveObject(InstanceId id);
std::size_t LiveObjectCount();

// Counters that tell a cache whether what it was built from may have changed. `hierarchy` moves
// on whenever the object tree changes shape: an object made, destroyed, moved to another parent
// or sibling place, turned on or off, or a component added or removed. `destroyed` moves on
// whenever any object or component is freed, so a cache that holds plain pointers knows that
// they all still point at live things while it has not moved. They only ever grow, so a cache
// from an engine that has gone can never look current in the next one.
struct Generations {
    std::uint64_t hierarchy = 1;
    std::uint64_t destroyed = 1;
};
inline Generations generations;
inline void HierarchyChanged() {
    ++generations.hierarchy;
}
}  // namespace detail

// A weak reference to an object or component: reads empty once the target is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? static_cast<const Object*>(target)->GetInstanceID() : 0) {}

    T* get() const {
        if (id_ == 0) return nullptr;
        Object* o = detail::FindLiveObject(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    InstanceId id() const { return id_; }
    void reset() { id_ = 0; }

private:
    InstanceId id_ = 0;
};

}  // namespace engine
