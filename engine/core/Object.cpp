// Object ids and the registry of live objects behind weak handles.
#include "engine/core/Object.h"

#include <unordered_map>

namespace engine {
namespace {
InstanceId nextId = 1;
std::unordered_map<InstanceId, Object*>& Registry() {
    static std::unordered_map<InstanceId, Object*> registry;
    return registry;
}
}  // namespace

Object::Object() : id_(nextId++) { Registry().emplace(id_, this); }
Object::~Object() {
    Registry().erase(id_);
    ++detail::generations.destroyed;
    detail::HierarchyChanged();
}

namespace detail {
Object* FindLiveObject(InstanceId id) {
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : it->second;
}
std::size_t LiveObjectCount() { return Registry().size(); }
}  // namespace detail

}  // namespace engine
