// Forwarding of begin-drag, drag, end-drag, potential-drag and wheel events to a scroll view.
#include "game/menus/PropogateDrag.h"

using namespace engine;

// Hands an object's drag and wheel events to a scroll view that is looked up anew for each event.
// The listeners keep a copy of target, so a view assigned after registration is still found, and a
// null result drops the event. PropogateDrag registers them from Start or earlier through
// PropogateAgain.
void ForwardDragEvents(EventTrigger& trigger, std::function<ScrollRect*()> target) {
    trigger.AddListener(EventTriggerType::BeginDrag, [target](PointerEventData& d) {
        if (ScrollRect* v = target()) v->OnBeginDrag(d);
    });
    trigger.AddListener(EventTriggerType::Drag, [target](PointerEventData& d) {
        if (ScrollRect* v = target()) v->OnDrag(d);
    });
    trigger.AddListener(EventTriggerType::EndDrag, [target](PointerEventData& d) {
        if (ScrollRect* v = target()) v->OnEndDrag(d);
    });
    trigger.AddListener(EventTriggerType::InitializePotentialDrag, [target](PointerEventData& d) {
        if (ScrollRect* v = target()) v->OnInitializePotentialDrag(d);
    });
    trigger.AddListener(EventTriggerType::Scroll, [target](PointerEventData& d) {
        if (ScrollRect* v = target()) v->OnScroll(d);
    });
}

void PropogateDrag::Start() {
    if (!registered_) PropogateAgain();
}

void PropogateDrag::PropogateAgain() {
    EventTrigger* trigger = GetComponent<EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<EventTrigger>();
    // Start checks this flag; without it a second set of listeners would be added and the view
    // would get each event twice.
    registered_ = true;
    // The listeners hold a handle instead of a bare this, so they can test whether the component
    // still exists before reading scrollView.
    Handle<PropogateDrag> self(this);
    ForwardDragEvents(*trigger, [self]() -> ScrollRect* {
        return self && self->isActiveAndEnabled() ? self->scrollView.get() : nullptr;
    });
}
