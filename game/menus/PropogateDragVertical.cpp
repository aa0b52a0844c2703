// Forwarding of a level button's drag events to the vertical list it sits in.
#include "game/menus/PropogateDragVertical.h"

#include "engine/ui/EventTrigger.h"
#include "game/menus/PropogateDrag.h"

using namespace engine;

void PropogateDragVertical::Start() {
    if (!registered_) ProprogateAgain();
}

void PropogateDragVertical::ProprogateAgain() {
    EventTrigger* trigger = GetComponent<EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<EventTrigger>();
    registered_ = true;
    Handle<PropogateDragVertical> self(this);
    ForwardDragEvents(*trigger, [self]() -> ScrollRect* {
        return self && self->isActiveAndEnabled() ? self->scrollViewVertical.get() : nullptr;
    });
}
