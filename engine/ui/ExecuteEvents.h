// Sending one event to an object's handlers, or to the nearest handler up its parent chain.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Only enabled behaviours on active objects take events. Handlers may destroy, disable or move
// objects while an event is being sent; the remaining handlers are reached through handles.
class ExecuteEvents {
public:
    // Every handler of this kind on `target` gets the event; true when there was one.
    static bool Execute(GameObject* target, EventTriggerType type, PointerEventData& data);
    // The first object from `root` up the parent chain that handles the event gets it; that
    // object is returned (none: nobody handled it).
    static GameObject* ExecuteHierarchy(GameObject* root, EventTriggerType type,
                                        PointerEventData& data);
    // The object that ExecuteHierarchy would send to, without sending.
    static GameObject* GetEventHandler(GameObject* root, EventTriggerType type);
    static bool CanHandle(GameObject* target, EventTriggerType type);
    // Every object above `target` (not `target` itself) that handles the event gets it, nearest
    // first: how a widget hands an event on to all the views it sits in. Returns how many.
    static int ExecuteOnParents(GameObject* target, EventTriggerType type, PointerEventData& data);
};

}  // namespace engine
