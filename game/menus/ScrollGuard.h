// What a scroll view reads of the click guards under it: whether the touch scrolled a list.
#pragma once

#include "engine/core/Engine.h"

// The click guard implements it; the scroll view finds every one among its children and asks
// each, without knowing the guard's own class.
class ScrollGuard : public engine::Behaviour {
public:
    // Whether the touch now down has scrolled the list this guard watches.
    virtual bool TouchScrolled() const = 0;
};
