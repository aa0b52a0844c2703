// The click guard of a scroll list: tells the menu's click handlers that a touch scrolled or
// swiped.
#pragma once

#include "engine/core/Engine.h"
#include "game/menus/ScrollGuard.h"

class ScrollBarFix;

// Sits on a list's scroll bar. A touch that moves the bar by more than a hundredth of its range
// while no page swipe is under way counts as a scroll; both flags last until the touch ends.
class ScrollClickPrevention : public ScrollGuard {
public:
    float scrollThreshold = 0;  // share of the bar's range that makes a touch a scroll
    float startingValue = 1;
    float newValue = 0;
    engine::Handle<ScrollBarFix> swipingRect;  // the view whose page swipe this guard copies
    bool isScrolling = false;
    bool isSwiping = false;

    void Update() override;
    bool TouchScrolled() const override { return isScrolling; }
};
