// What the event system tells widgets about a pointer, and the handler interfaces they implement.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll,
    Select,
    Deselect,
};

// One touch target under a pointer.
struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    Vector2 screenPosition;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// Positions are in screen pixels (origin bottom-left); Canvas::ScreenToCanvas turns them into
// reference pixels. Objects are weak handles: they read empty once destroyed.
class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;       // where the pointer is now
    Vector2 delta;          // its movement since the previous frame
    Vector2 pressPosition;  // where it went down
    Vector2 scrollDelta;    // wheel steps; y > 0 is the wheel rolled away from the user

    Handle<GameObject> pointerEnter;     // the object the pointer is over
    Handle<GameObject> pointerPress;     // the object that took the press (down or click)
    Handle<GameObject> rawPointerPress;  // the touch target under the press itself
    Handle<GameObject> lastPress;        // the previous press, for counting repeated taps
    Handle<GameObject> pointerDrag;      // the object that takes drags of this press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Handle<GameObject>> hovered;  // every object that got an enter and no exit yet

    bool eligibleForClick = false;  // cleared once a drag begins
    bool dragging = false;
    bool useDragThreshold = true;  // an initialize-potential-drag handler may clear it
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
};

// Handler interfaces: a component implements those it wants; the event system sends each event
// to the nearest object up the parent chain from the touched graphic that has a handler for it.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(PointerEventData& eventData) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(PointerEventData& eventData) = 0;
};

// A component that implements handler interfaces but takes only some events at a given time
// (an EventTrigger takes only the kinds it has entries for); the others pass it by.
class IEventTypeFilter {
public:
    virtual ~IEventTypeFilter() = default;
    virtual bool HandlesEvent(EventTriggerType type) const = 0;
};

}  // namespace engine
