// The header of a block card: a tap opens the card's body or closes it again.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"

class ScrollClickPrevention;

class ExpandableButton : public engine::Behaviour {
public:
    static constexpr const char* kExpandParameter = "Expand";
    // The card animator's "Expand" values.
    static constexpr int kCollapsed = 0;
    static constexpr int kExpandedLocked = 1;  // a locked card shows its footer
    static constexpr int kExpandedOpen = 2;    // an open card shows its level buttons

    bool expanded = false;
    bool locked = true;
    engine::Handle<engine::GameObject> levelBlock;  // the card, whose animator has "Expand"
    engine::Handle<engine::GameObject> bodyMask;
    engine::Handle<ScrollClickPrevention> scrollClickPrevention;
    bool disableExpand = false;
    bool moving = false;
    bool adBlock = false;  // the card is opened by a watched video
    double moveLockSeconds = 0;  // how long an opening or closing holds off the next tap

    void Start() override;
    void OnExpandClick();
    void ExpandCommand();
    void CollapseCommand();

private:
    engine::Animator* CardAnimator();
    engine::Routine ClearMovingLater();
    engine::Routine HideBodyMaskLater();
    engine::Handle<engine::Animator> animator_;
};
