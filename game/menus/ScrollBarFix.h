// The menu's scroll view with axis routing: vertical lists that hand sideways drags to the pager,
// and the pager itself ("ScrollListCTRL"), which snaps to whole pages.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/ScrollRect.h"

class ScrollBarFix : public engine::ScrollRect {
public:
    static constexpr const char* kPagerName = "ScrollListCTRL";
    static constexpr int kFirstPage = 1;  // the bonus page
    static constexpr int kLastPage = 3;   // the profile page

    bool routeToParent = false;
    engine::Vector3 destination;
    int positionIndex = 2;
    bool first = false;  // a page move is running
    int scrolling = 0;
    bool isSwiping = false;
    bool isScrolling = false;
    float lastTouchDeltaNormalized = 0;
    std::function<float(float)> easeCurve;
    float flickThreshold = 0;  // a drag this long, in screen widths, turns the page
    float pageMoveSeconds = 0;

    void Start() override;

    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // One page towards the bonus page (right) or the profile page (left), by the arrows.
    void FlickRight();
    void FlickLeft();
    // Whether a click guard under this view reports a scroll; logs "Scroll Check".
    bool CheckIsScrolling();
    // Every page title beside the pager shows the page now in view.
    void ChangeTitle();
    // Shows page title `title` on the titles under the pager's parent. The title, a widget
    // above the pager, sets it.
    static void (*showTitle)(engine::GameObject& pagerParent, int title);
    bool IsPager() const;

protected:
    void OnScrollbarsUpdated() override;

private:
    void SnapAtDragEnd();
    void SnapToClosestPage();
    void StartPageMove();
    engine::Routine PageMove(engine::Vector3 target);
};
