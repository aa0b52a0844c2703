// Opening and closing a card, with the half-second lock that keeps a double tap from undoing it.
#include "game/menus/ExpandableButton.h"

#include "game/common/SoundManager.h"
#include "game/menus/ScrollClickPrevention.h"

using namespace engine;

// Opens and closes a card through its animator's integer parameter. OnExpandClick picks the
// command from expanded, and both commands set moving until ClearMovingLater clears it after
// moveLockSeconds. The body mask is switched on at once when opening but off only after that same
// wait when closing, so it stays active through the movement.
void ExpandableButton::Start() {
    CardAnimator();
}

Animator* ExpandableButton::CardAnimator() {
    if (!animator_)
        if (GameObject* card = levelBlock.get()) animator_ = card->GetComponent<Animator>();
    return animator_.get();
}

void ExpandableButton::OnExpandClick() {
    if (ScrollClickPrevention* guard = scrollClickPrevention.get())
        if (guard->isScrolling || guard->isSwiping) return;
    // Only taps are held off by these flags; a direct call of ExpandCommand or CollapseCommand
    // goes ahead regardless.
    if (disableExpand || moving) return;
    if (expanded)
        CollapseCommand();
    else
        ExpandCommand();
}

void ExpandableButton::ExpandCommand() {
    if (GameObject* mask = bodyMask.get()) mask->SetActive(true);
    moving = true;
    expanded = true;
    if (Animator* a = CardAnimator())
        a->SetInteger(kExpandParameter, locked ? kExpandedLocked : kExpandedOpen);
    StartCoroutine(ClearMovingLater());
    PlayNamedSound("selectSFX1");
}

void ExpandableButton::CollapseCommand() {
    moving = true;
    expanded = false;
    StartCoroutine(ClearMovingLater());
    StartCoroutine(HideBodyMaskLater());
    if (Animator* a = CardAnimator()) a->SetInteger(kExpandParameter, kCollapsed);
    PlayNamedSound("selectSFX1");
}

Routine ExpandableButton::ClearMovingLater() {
    co_await WaitForSeconds(moveLockSeconds);
    moving = false;
}

Routine ExpandableButton::HideBodyMaskLater() {
    co_await WaitForSeconds(moveLockSeconds);
    if (GameObject* mask = bodyMask.get()) mask->SetActive(false);
}
