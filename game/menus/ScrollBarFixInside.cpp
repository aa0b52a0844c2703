// Routing of drags across a plain scroll view's locked axis.
#include "game/menus/ScrollBarFixInside.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/ExecuteEvents.h"

using namespace engine;

namespace {
// A begin-drag without movement of its own is judged by the whole way from the press, so a zero
// delta does not hide the direction.
Vector2 FirstStep(const PointerEventData& data) {
    if (data.delta.x != 0 || data.delta.y != 0) return data.delta;
    return data.position - data.pressPosition;
}
}  // namespace

void ScrollBarFixInside::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Both the parents and this view get the event, as the drag's direction, and so its receiver,
    // is settled only in OnBeginDrag.
    ExecuteEvents::ExecuteOnParents(gameObject(), EventTriggerType::InitializePotentialDrag,
                                    eventData);
    ScrollRect::OnInitializePotentialDrag(eventData);
}

void ScrollBarFixInside::OnBeginDrag(PointerEventData& eventData) {
    const Vector2 step = FirstStep(eventData);
    // A drag is handed on only if it runs mainly along a locked axis. With vertical locked, a step
    // of (3, 9) goes to the parents; (9, 3) or an exact diagonal stays here.
    if ((!horizontal && std::abs(step.x) > std::abs(step.y)) ||
        (!vertical && std::abs(step.x) < std::abs(step.y))) {
        routeToParent = true;
        ExecuteEvents::ExecuteOnParents(gameObject(), EventTriggerType::BeginDrag, eventData);
    } else {
        routeToParent = false;
        ScrollRect::OnBeginDrag(eventData);
    }
}

void ScrollBarFixInside::OnDrag(PointerEventData& eventData) {
    if (routeToParent)
        ExecuteEvents::ExecuteOnParents(gameObject(), EventTriggerType::Drag, eventData);
    else
        ScrollRect::OnDrag(eventData);
}

void ScrollBarFixInside::OnEndDrag(PointerEventData& eventData) {
    if (routeToParent)
        ExecuteEvents::ExecuteOnParents(gameObject(), EventTriggerType::EndDrag, eventData);
    else
        ScrollRect::OnEndDrag(eventData);
    // Reset last, since the flag has just chosen who gets the end event.
    routeToParent = false;
}
