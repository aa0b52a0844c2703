// Pointer processing: press, move, drag threshold, release and click, enter and exit, wheel.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The one system that processes input. The first to be enabled claims it, and others return early
// from Update. When the holder is disabled it is emptied, and the next system to run Update takes
// over.
Handle<EventSystem> currentSystem;

// Two taps on the same object this close together count as a double tap.
constexpr double kMultiTapSeconds = 0.3;

GameObject* ParentOf(GameObject* o) {
    Transform* p = o->transform().parent();
    return p ? p->gameObject() : nullptr;
}

// An object counts as its own ancestor here, and a null `of` gives false.
bool IsSelfOrAncestor(GameObject* candidate, GameObject* of) {
    for (GameObject* o = of; o; o = ParentOf(o))
        if (o == candidate) return true;
    return false;
}

// The nearest object that holds both, possibly one of the two. Null when either is null or they
// share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* o = a; o; o = ParentOf(o))
        if (IsSelfOrAncestor(o, b)) return o;
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    return currentSystem.get();
}

void EventSystem::OnEnable() {
    if (!currentSystem) currentSystem = this;
}

void EventSystem::OnDisable() {
    // Whatever is being pressed or dragged hears that the pointer is gone.
    if (pressed_) ProcessRelease(true);
    if (currentSystem.get() == this) currentSystem.reset();
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (selected_.get() == selected) return;
    GameObject* old = selected_.get();
    // Stored before the events go out, so a handler that asks for the selection already sees the
    // new object.
    selected_ = selected;
    PointerEventData data;
    if (old) ExecuteEvents::Execute(old, EventTriggerType::Deselect, data);
    if (selected) ExecuteEvents::Execute(selected, EventTriggerType::Select, data);
}

// Both lists come back to front, so both are read in reverse to put the topmost hit first. The
// point is converted for each canvas, as roots may differ in reference resolution.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    std::vector<RaycastResult> hits;
    auto canvases = Canvas::CanvasesInDrawOrder();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        Vector2 p = (*c)->ScreenToCanvas(screenPosition);
        auto graphics = (*c)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->Raycast(p)) hits.push_back({(*g)->gameObject(), *g, screenPosition});
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == 0) return !RaycastAll(t.position).empty();
    }
    return false;
}

void EventSystem::UpdateRaycast(Vector2 screenPosition) {
    auto hits = RaycastAll(screenPosition);
    // A miss stores an empty result, so the object from an earlier frame can't be taken for the
    // current one.
    pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

// The threshold is in reference pixels but movement is measured on the screen: 10 at scale 2 means
// 20 screen pixels. Without a canvas above the drag handler, a 1080 x 1920 reference is assumed.
float EventSystem::DragThresholdScreenPixels() const {
    GameObject* drag = pointer_.pointerDrag.get();
    Canvas* canvas = drag ? drag->GetComponentInParent<Canvas>() : nullptr;
    float scale =
        canvas ? canvas->scaleFactor()
               : Canvas::ScaleFactorFor({1080, 1920}, {static_cast<float>(Screen::width()),
                                                       static_cast<float>(Screen::height())});
    return pixelDragThreshold * scale;
}

void EventSystem::Update() {
    if (!currentSystem) currentSystem = this;
    if (currentSystem.get() != this) return;

    std::optional<Touch> touch;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).fingerId == 0) touch = Input::GetTouch(i);

    if (!touch) {
        if (pressed_) ProcessRelease(true);  // the touch went away without ending
    } else {
        pointer_.position = touch->position;
        pointer_.delta = touch->deltaPosition;
        // Done before the phase is handled, since press, drag and release all read the position
        // and hit from `pointer_`.
        UpdateRaycast(touch->position);
        switch (touch->phase) {
            case TouchPhase::Began:
                // A press still open is closed as cancelled first, so its object gets pointer up
                // but no click before the new press overwrites the state.
                if (pressed_) ProcessRelease(true);
                ProcessPress();
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch that began before this system was listening is not ours.
                if (!pressed_) break;
                HandleEnterExit(pointer_.pointerCurrentRaycast.gameObject.get());
                ProcessDrag();
                break;
            case TouchPhase::Ended:
                if (!pressed_) break;
                // The last step of the finger still counts, so content ends under it.
                HandleEnterExit(pointer_.pointerCurrentRaycast.gameObject.get());
                ProcessDrag();
                ProcessRelease(false);
                break;
            case TouchPhase::Canceled:
                if (pressed_) ProcessRelease(true);
                break;
        }
    }
    ProcessScroll();
}

void EventSystem::ProcessPress() {
    PointerEventData& d = pointer_;
    pressed_ = true;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();

    // Pressing anywhere whose select handler is not the selected object clears the selection.
    // Nothing is selected here; that is left to whoever calls SetSelectedGameObject.
    if (ExecuteEvents::GetEventHandler(over, EventTriggerType::Select) != selected_.get())
        SetSelectedGameObject(nullptr);
    HandleEnterExit(over);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(over, EventTriggerType::PointerDown, d);
    if (!pressed) pressed = ExecuteEvents::GetEventHandler(over, EventTriggerType::PointerClick);
    double now = Time::timeAsDouble();
    // Each press moves `clickTime`, so the gap is counted from the previous press: presses on one
    // object at 1.0, 1.2 and 1.45 seconds count 1, 2, 3. `lastPress` is compared because the
    // release clears `pointerPress`.
    if (pressed && pressed == d.lastPress.get() && now - d.clickTime < kMultiTapSeconds) {
        ++d.clickCount;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.lastPress = pressed;
    // Kept apart from `pointerPress`, which may be another object that took the pointer down. The
    // release compares against this one.
    clickHandler_ = ExecuteEvents::GetEventHandler(over, EventTriggerType::PointerClick);

    // The drag handler is fixed at the press, so later drag events go to it even when the finger
    // has left it.
    d.pointerDrag = ExecuteEvents::GetEventHandler(over, EventTriggerType::Drag);
    // `useDragThreshold` was set to true above and is read only in ProcessDrag, so a handler may
    // turn it off here to start dragging at the first movement.
    if (GameObject* drag = d.pointerDrag.get())
        ExecuteEvents::Execute(drag, EventTriggerType::InitializePotentialDrag, d);
}

void EventSystem::ProcessDrag() {
    PointerEventData& d = pointer_;
    if (!d.pointerDrag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        // Measured from the press position, not from the last frame, so slow movement adds up. At
        // scale 1 and threshold 10, a distance of exactly 10 does not start a drag, but 10.5 does.
        float moved = (d.position - d.pressPosition).Magnitude();
        if (!d.useDragThreshold || moved > DragThresholdScreenPixels()) {
            ExecuteEvents::Execute(d.pointerDrag.get(), EventTriggerType::BeginDrag, d);
            // Set after the event, so a begin-drag handler still sees `dragging` as false.
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // Once a drag has begun the press can't become a click, even if the finger returns to where it
    // started.
    d.eligibleForClick = false;
    if (d.pointerPress.get() != d.pointerDrag.get()) {
        ExecuteEvents::Execute(d.pointerPress.get(), EventTriggerType::PointerUp, d);
        // Cleared so that ProcessRelease has no pressed object left to send a second pointer up
        // to. When the pressed object is also the drag handler, it keeps its press until the
        // release.
        d.pointerPress.reset();
        d.rawPointerPress.reset();
    }
    ExecuteEvents::Execute(d.pointerDrag.get(), EventTriggerType::Drag, d);
}

void EventSystem::ProcessRelease(bool canceled) {
    PointerEventData& d = pointer_;
    // Cleared before any event is sent: a handler that disables this system reaches OnDisable,
    // which would otherwise start a second release.
    pressed_ = false;
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    ExecuteEvents::Execute(d.pointerPress.get(), EventTriggerType::PointerUp, d);
    // The press and the release must reach the same click handler, which need not be the
    // object that took the pointer down.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler(over, EventTriggerType::PointerClick);
    if (!canceled && clickHandler && clickHandler == clickHandler_.get() && d.eligibleForClick)
        ExecuteEvents::Execute(clickHandler, EventTriggerType::PointerClick, d);
    clickHandler_.reset();
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    // `dragging` is set only after begin-drag was sent, so a press that never passed the threshold
    // gets no end-drag.
    if (d.dragging && d.pointerDrag)
        ExecuteEvents::Execute(d.pointerDrag.get(), EventTriggerType::EndDrag, d);
    d.dragging = false;
    d.pointerDrag.reset();
    HandleEnterExit(nullptr);  // a lifted finger is over nothing
}

// Works on event data of its own, so scrolling while touch 0 is held leaves that touch's press and
// drag state alone.
void EventSystem::ProcessScroll() {
    float wheel = Input::mouseScrollDelta();
    if (wheel == 0) return;
    PointerEventData s;
    s.pointerId = -1;
    s.position = Input::mousePosition();
    s.scrollDelta = {0, wheel};
    auto hits = RaycastAll(s.position);
    if (hits.empty()) return;
    s.pointerCurrentRaycast = hits.front();
    ExecuteEvents::ExecuteHierarchy(hits.front().gameObject.get(), EventTriggerType::Scroll, s);
}

void EventSystem::HandleEnterExit(GameObject* newEnter) {
    PointerEventData& d = pointer_;
    GameObject* old = d.pointerEnter.get();
    // When both are null but `hovered` is not empty, the entered object is gone while others still
    // count as entered, so the code goes on to send their exits.
    if (old == newEnter && (newEnter || d.hovered.empty())) return;
    if (!old || !newEnter) {
        // Leaving everything: the deepest object hears it first.
        std::vector<Handle<GameObject>> leaving;
        for (GameObject* o = old; o; o = ParentOf(o)) leaving.emplace_back(o);
        // Adds entered objects that are no longer on the old object's parent chain, so they hear
        // an exit too. Those already listed are not told twice.
        for (auto it = d.hovered.rbegin(); it != d.hovered.rend(); ++it)
            if (std::find(leaving.begin(), leaving.end(), *it) == leaving.end())
                leaving.push_back(*it);
        // State is emptied before the exits are sent, which is why they run from the separate
        // `leaving` list.
        d.hovered.clear();
        d.pointerEnter.reset();
        for (auto& h : leaving) ExecuteEvents::Execute(h.get(), EventTriggerType::PointerExit, d);
        old = nullptr;
        if (!newEnter) return;
    }
    // Objects above both the old and the new one stay entered.
    GameObject* common = CommonRoot(old, newEnter);
    // Moving from C to D, with C under B and both B and D under A, sends exits to C and B, then an
    // enter to D. A hears nothing.
    for (GameObject* o = old; o && o != common; o = ParentOf(o)) {
        ExecuteEvents::Execute(o, EventTriggerType::PointerExit, d);
        d.hovered.erase(std::remove_if(d.hovered.begin(), d.hovered.end(),
                                       [&](const Handle<GameObject>& h) { return h.get() == o; }),
                        d.hovered.end());
    }
    d.pointerEnter = newEnter;
    // With nothing in common, as when coming from empty space, `common` is null and the walk
    // enters every object up to the top, deepest first.
    for (GameObject* o = newEnter; o && o != common; o = ParentOf(o)) {
        ExecuteEvents::Execute(o, EventTriggerType::PointerEnter, d);
        d.hovered.emplace_back(o);
    }
}

}  // namespace engine
