// Dispatch of pointer events to the handler interfaces of an object's components.
#include "engine/ui/ExecuteEvents.h"

#include <vector>

namespace engine {

namespace {

// Sends the event to `c` if it is a handler of this kind; false when it is not one.
bool Send(Component* c, EventTriggerType type, PointerEventData* data) {
    // Each case passes the cast result and the matching method, so the interface type is deduced
    // per case. Null `data` turns the call into a probe: the answer is still true for a handler,
    // but its method does not run.
    auto call = [&](auto* handler, auto method) {
        if (!handler) return false;
        if (data) (handler->*method)(*data);
        return true;
    };
    switch (type) {
        case EventTriggerType::PointerEnter:
            return call(dynamic_cast<IPointerEnterHandler*>(c),
                        &IPointerEnterHandler::OnPointerEnter);
        case EventTriggerType::PointerExit:
            return call(dynamic_cast<IPointerExitHandler*>(c), &IPointerExitHandler::OnPointerExit);
        case EventTriggerType::PointerDown:
            return call(dynamic_cast<IPointerDownHandler*>(c), &IPointerDownHandler::OnPointerDown);
        case EventTriggerType::PointerUp:
            return call(dynamic_cast<IPointerUpHandler*>(c), &IPointerUpHandler::OnPointerUp);
        case EventTriggerType::PointerClick:
            return call(dynamic_cast<IPointerClickHandler*>(c),
                        &IPointerClickHandler::OnPointerClick);
        case EventTriggerType::InitializePotentialDrag:
            return call(dynamic_cast<IInitializePotentialDragHandler*>(c),
                        &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        case EventTriggerType::BeginDrag:
            return call(dynamic_cast<IBeginDragHandler*>(c), &IBeginDragHandler::OnBeginDrag);
        case EventTriggerType::Drag:
            return call(dynamic_cast<IDragHandler*>(c), &IDragHandler::OnDrag);
        case EventTriggerType::EndDrag:
            return call(dynamic_cast<IEndDragHandler*>(c), &IEndDragHandler::OnEndDrag);
        case EventTriggerType::Scroll:
            return call(dynamic_cast<IScrollHandler*>(c), &IScrollHandler::OnScroll);
        case EventTriggerType::Select:
            return call(dynamic_cast<ISelectHandler*>(c), &ISelectHandler::OnSelect);
        case EventTriggerType::Deselect:
            return call(dynamic_cast<IDeselectHandler*>(c), &IDeselectHandler::OnDeselect);
    }
    return false;
}

// Whether `c` would accept the event at this moment. Execute asks this twice for each handler,
// once when collecting and again just before sending, because the answer can change while earlier
// handlers run.
bool Takes(Component* c, EventTriggerType type) {
    auto* b = dynamic_cast<Behaviour*>(c);
    // A behaviour already marked destroyed is refused here even if it still sits in the object's
    // component list.
    if (b && (!b->isActiveAndEnabled() || b->lifecycle().destroyed)) return false;
    // A component that is not a Behaviour is judged by its object's active state alone.
    if (!b && !c->gameObject()->activeInHierarchy()) return false;
    // The filter is asked before the interface check, since a filtering component may implement an
    // interface and still want the event to pass it by.
    if (auto* filter = dynamic_cast<IEventTypeFilter*>(c); filter && !filter->HandlesEvent(type))
        return false;
    return Send(c, type, nullptr);
}

}  // namespace

// Stops at the first component that takes the event and calls no handler. A null target handles
// nothing.
bool ExecuteEvents::CanHandle(GameObject* target, EventTriggerType type) {
    if (!target) return false;
    for (const auto& c : target->components())
        if (Takes(c.get(), type)) return true;
    return false;
}

// Works in two passes: collect the handlers, then send. Handlers may change the component list, so
// it is not iterated while they run; a component added during the send does not get this event.
bool ExecuteEvents::Execute(GameObject* target, EventTriggerType type, PointerEventData& data) {
    if (!target) return false;
    std::vector<Handle<Component>> handlers;
    for (const auto& c : target->components())
        if (Takes(c.get(), type)) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        // An earlier handler may have destroyed or switched off a later one.
        if (Component* c = h.get(); c && Takes(c, type)) Send(c, type, &data);
    }
    // Tells whether there were handlers when the send began. If the first of two handlers disables
    // the second, the second is skipped and the result is still true.
    return !handlers.empty();
}

// Starts with `root` itself and climbs until CanHandle accepts an object. A null `root` gives
// null.
GameObject* ExecuteEvents::GetEventHandler(GameObject* root, EventTriggerType type) {
    for (GameObject* o = root; o;) {
        if (CanHandle(o, type)) return o;
        Transform* parent = o->transform().parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Only the nearest handling object gets the event; objects above it are not asked, unlike in
// ExecuteOnParents.
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, EventTriggerType type,
                                            PointerEventData& data) {
    GameObject* handler = GetEventHandler(root, type);
    if (handler) Execute(handler, type, data);
    return handler;
}

int ExecuteEvents::ExecuteOnParents(GameObject* target, EventTriggerType type,
                                    PointerEventData& data) {
    if (!target) return 0;
    // The chain is taken first: a handler that reparents objects does not change who is asked.
    std::vector<Handle<GameObject>> chain;
    for (Transform* p = target->transform().parent(); p; p = p->parent())
        chain.emplace_back(p->gameObject());
    int count = 0;
    // An object destroyed by a handler nearer to the target reads empty and is skipped. Objects
    // are counted, not handlers: a parent with two handlers adds one.
    for (auto& o : chain)
        if (o && Execute(o.get(), type, data)) ++count;
    return count;
}

}  // namespace engine
