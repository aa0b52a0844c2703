// Axis routing of drags, the pager's snap to whole pages and its eased page moves.
#include "game/menus/ScrollBarFix.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"
#include "game/menus/ScrollBarAnimationCurvves.h"
#include "game/menus/ScrollGuard.h"

using namespace engine;

// Routes each drag by its first step, either to this view or to its parents, and moves the pager
// between pages. OnBeginDrag makes the choice, OnDrag follows it and OnEndDrag clears it. On a
// horizontal pager the end of a drag then picks positionIndex by flick or by distance, and
// StartPageMove runs the eased PageMove coroutine. The arrow calls FlickRight and FlickLeft enter
// at that same step. The flag first stays true from the choice of a page until the move is over,
// which keeps another drag end from snapping meanwhile.
void (*ScrollBarFix::showTitle)(GameObject& pagerParent, int title) = nullptr;

namespace {

// The drag's first step; a begin-drag that arrives with no movement of its own this frame
// takes the whole way from the press.
Vector2 FirstStep(const PointerEventData& data) {
    // Pressed at (100, 200) and now at (130, 205) with a zero delta, the step is (30, 5), which
    // counts as sideways.
    if (data.delta.x != 0 || data.delta.y != 0) return data.delta;
    return data.position - data.pressPosition;
}

constexpr const char* kPageMoveRoutine = "PageMove";

}  // namespace

bool ScrollBarFix::IsPager() const {
    return gameObject()->name == kPagerName;
}

void ScrollBarFix::Start() {
    // A curve set beforehand is kept. If none is found either, PageMove runs linearly.
    if (!easeCurve)
        if (auto* holder = FindObjectOfType<ScrollBarAnimationCurvves>(true))
            easeCurve = holder->easeCurve;
}

void ScrollBarFix::OnScrollbarsUpdated() {
    if (Scrollbar* bar = verticalScrollbar()) bar->SetSize(0);
}

// The axis is not known yet at this point, so both the parents and this view prepare for the drag.
void ScrollBarFix::OnInitializePotentialDrag(PointerEventData& eventData) {
    ExecuteEvents::ExecuteOnParents(gameObject(), EventTriggerType::InitializePotentialDrag,
                                    eventData);
    ScrollRect::OnInitializePotentialDrag(eventData);
}

bool ScrollBarFix::CheckIsScrolling() {
    Debug::Log("Scroll Check");
    // Worked out afresh on each call, so an earlier scroll does not linger in the flag.
    isScrolling = false;
    for (const ScrollGuard* guard : GetComponentsInChildren<ScrollGuard>(true))
        if (guard->TouchScrolled()) isScrolling = true;
    return isScrolling;
}

void ScrollBarFix::OnBeginDrag(PointerEventData& eventData) {
    // A list that is already scrolling keeps the touch: the pager must not take it over.
    if (CheckIsScrolling()) return;
    const Vector2 step = FirstStep(eventData);
    // Only a view that cannot move along the drag's main axis hands it on. A step of (30, 5) on a
    // vertical list goes to the parents as a swipe; equal parts such as (10, 10) stay here.
    if (!horizontal && std::abs(step.x) > std::abs(step.y)) {
        routeToParent = true;
        Debug::Log("Swiping");
        isSwiping = true;
        ExecuteEvents::ExecuteOnParents(gameObject(), EventTriggerType::BeginDrag, eventData);
    } else if (!vertical && std::abs(step.x) < std::abs(step.y)) {
        routeToParent = true;
        ExecuteEvents::ExecuteOnParents(gameObject(), EventTriggerType::BeginDrag, eventData);
    } else {
        routeToParent = false;
        ScrollRect::OnBeginDrag(eventData);
    }
}

void ScrollBarFix::OnDrag(PointerEventData& eventData) {
    if (routeToParent)
        ExecuteEvents::ExecuteOnParents(gameObject(), EventTriggerType::Drag, eventData);
    else
        ScrollRect::OnDrag(eventData);
    // Remembers the last sideways movement as a share of the screen width, for SnapAtDragEnd to
    // use when the finger lifts without moving.
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Moved && Screen::width() > 0)
            lastTouchDeltaNormalized = touch.deltaPosition.x / static_cast<float>(Screen::width());
    }
}

void ScrollBarFix::OnEndDrag(PointerEventData& eventData) {
    if (routeToParent)
        ExecuteEvents::ExecuteOnParents(gameObject(), EventTriggerType::EndDrag, eventData);
    else
        ScrollRect::OnEndDrag(eventData);
    // Reset only after the end event has gone the same way as the rest of the drag.
    routeToParent = false;
    // A pager held still (the main-menu tutorial) takes no flicks either.
    if (IsPager() && horizontal) SnapAtDragEnd();
    // Every routing view clears its own swipe here, not only the pager: a list that handed a
    // sideways drag on would otherwise report a swipe to its click guard for ever after.
    if (isSwiping) {
        Debug::Log("done swiping");
        isSwiping = false;
    }
}

void ScrollBarFix::SnapAtDragEnd() {
    // Any guard that reports a scroll makes the count non-zero, which suppresses the snap below.
    for (const ScrollGuard* guard : GetComponentsInChildren<ScrollGuard>(true))
        if (guard->TouchScrolled()) ++scrolling;
    if (!first && scrolling == 0) {
        first = true;
        bool ended = false;
        float a = 0;
        if (Input::touchCount() > 0) {
            const Touch touch = Input::GetTouch(0);
            ended = touch.phase == TouchPhase::Ended;
            if (ended && Screen::width() > 0)
                a = touch.deltaPosition.x / static_cast<float>(Screen::width());
        }
        // Without a touch that ended this frame, as with a mouse, there is no flick and the
        // nearest page is taken.
        if (ended) {
            // With a threshold of 0.02 and a lift delta of 0, a last move of 54 pixels on a 1080
            // wide screen gives 0.05, so the page index goes up by one.
            if (std::abs(a) < flickThreshold) a = lastTouchDeltaNormalized;
            if (a < -flickThreshold) {
                Debug::Log("flick right check");
                Debug::Log(gameObject()->name);
                Debug::Log("flick right");
                positionIndex = std::max(kFirstPage, positionIndex - 1);
            } else if (a > flickThreshold) {
                Debug::Log("flick left check");
                Debug::Log(gameObject()->name);
                Debug::Log("flick left");
                positionIndex = std::min(kLastPage, positionIndex + 1);
            } else {
                Debug::Log("no flick");
                SnapToClosestPage();
            }
        } else {
            Debug::Log("no flick");
            SnapToClosestPage();
        }
        StartPageMove();
    } else if (!first && scrolling > 0) {
        scrolling = 0;  // the drag was a list scroll: no snap this time
    }
}

void ScrollBarFix::SnapToClosestPage() {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector3 at = c->transform().localPosition;
    float best = 0;
    bool any = false;
    // Child 0 is not a page anchor, so the search begins at kFirstPage; the child count guards
    // against missing anchors.
    for (int page = kFirstPage; page <= kLastPage && page < transform().childCount(); ++page) {
        const float d = Vector3::Distance(at, transform().GetChild(page)->localPosition);
        // On a tie the later anchor wins.
        if (!any || d <= best) {
            best = d;
            positionIndex = page;
            any = true;
        }
    }
}

void ScrollBarFix::StartPageMove() {
    RectTransform* c = content.get();
    if (!c || positionIndex >= transform().childCount()) {
        // No move will run to clear the flag, so it is released here; otherwise later drags would
        // never snap.
        first = false;
        return;
    }
    const Vector3 own = c->transform().localPosition;
    // Only x comes from the page anchor; the content keeps its own y and z.
    destination = {transform().GetChild(positionIndex)->localPosition.x, own.y, own.z};
    // Stops a move still under way, so that two coroutines do not write the same position.
    StopCoroutine(kPageMoveRoutine);
    StartCoroutine(kPageMoveRoutine, PageMove(destination));
}

Routine ScrollBarFix::PageMove(Vector3 target) {
    RectTransform* c = content.get();
    if (!c) co_return;
    // The content may be destroyed between frames, so the handle is checked after each wait.
    Handle<RectTransform> moved(c);
    const Vector3 start = c->transform().localPosition;
    float t = 0;
    while (true) {
        co_await NextFrame{};
        if (!moved) co_return;
        // At 0.1 s per frame and a 0.5 s move, t grows by 0.2; linearly, a way of -800 is at -160
        // after the first frame.
        t += Time::deltaTime() / pageMoveSeconds;
        if (t >= 1) break;
        const float e = easeCurve ? easeCurve(t) : t;
        moved->transform().localPosition = start + (target - start) * e;
    }
    ChangeTitle();
    // Sets the exact target, since the loop ends before the curve is evaluated at 1.
    moved->transform().localPosition = target;
    first = false;
    isSwiping = false;
}

void ScrollBarFix::ChangeTitle() {
    Transform* parent = transform().parent();
    if (!parent) return;
    // Titles count against the pages: page 1 shows title 2, page 2 title 1 and page 3 title 0.
    const int title = std::abs(positionIndex - 3);
    if (showTitle) showTitle(*parent->gameObject(), title);
}

void ScrollBarFix::FlickRight() {
    isSwiping = true;
    first = true;
    // On the first page the index stays 1, and the move simply runs to the same anchor and clears
    // the flags.
    positionIndex = std::max(kFirstPage, positionIndex - 1);
    StartPageMove();
}

void ScrollBarFix::FlickLeft() {
    isSwiping = true;
    first = true;
    positionIndex = std::min(kLastPage, positionIndex + 1);
    StartPageMove();
}
