// Handing the list's shared objects to each card's FillOutButtons.
#include "game/menus/TriggerFillButtons.h"

#include "game/menus/FillOutButtons.h"

using namespace engine;

void TriggerFillButtons::Awake() {
    for (FillOutButtons* card : GetComponentsInChildren<FillOutButtons>(true)) {
        card->scrollview = scrollView;
        card->scrollviewVertical = scrollViewVertical;
        card->scrollPrevent = scrollPrevent;
        card->bank = bank;
        card->buttonListContent = gameObject();
        // Called last, so the card already has its shared references when it fills out its
        // children.
        card->FillOutChildren();
    }
}
