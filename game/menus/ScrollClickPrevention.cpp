// The click guard's per-frame watch over the first touch and its scroll bar.
#include "game/menus/ScrollClickPrevention.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/Scrollbar.h"
#include "game/menus/ScrollBarFix.h"

using namespace engine;

// Turns the first touch's effect on the scroll bar into isScrolling. Began stores the bar's value
// as the base and Moved samples it again; a gap above scrollThreshold sets the flag unless the
// pager is swiping. With a threshold of 0.01, going from 0.50 to 0.52 counts as a scroll.
void ScrollClickPrevention::Update() {
    if (Input::touchCount() <= 0) return;
    const Touch touch = Input::GetTouch(0);
    Scrollbar* bar = GetComponent<Scrollbar>();
    const float value = bar ? bar->value() : 0.0f;
    // Once set, the flag skips this block, so dragging back to the starting value does not clear
    // it.
    if (!isScrolling) {
        if (touch.phase == TouchPhase::Began) startingValue = newValue = value;
        if (touch.phase == TouchPhase::Moved) {
            newValue = value;
            isSwiping = swipingRect ? swipingRect->isSwiping : false;
        }
        if (std::abs(startingValue - newValue) > scrollThreshold && !isSwiping) {
            isScrolling = true;
            Debug::Log("We Scrolling");
            Debug::Log(gameObject()->name);
        }
    }
    if (touch.phase == TouchPhase::Ended) {
        isScrolling = false;
        isSwiping = false;
    }
}
