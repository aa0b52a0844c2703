// The rule of the game's shared single components: the first one made is the instance.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/InstanceSlot.h"

namespace engine {

// The rule of the game's shared single components (`gdControl`, `TM`, ...): the first one made
// becomes the instance and survives scene loads; a later copy, brought by the next scene that
// has one, destroys its own object at creation. Call from Awake; true for the instance.
template <class T>
bool ClaimSharedInstance(T*& slot, T* self) {
    if (slot == self) return true;
    if (slot) {
        Destroy(self->gameObject());
        return false;
    }
    slot = self;
    DontDestroyOnLoad(self->gameObject());
    return true;
}

// From OnDestroy: the instance that ends clears its slot; a copy on its way out leaves it.
template <class T>
void ReleaseSharedInstance(T*& slot, const T* self) {
    if (slot == self) slot = nullptr;
}

}  // namespace engine
