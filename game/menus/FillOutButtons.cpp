// Wiring of the drag forwarders, buy handlers and card headers of one card.
#include "game/menus/FillOutButtons.h"

#include "game/menus/ExpandableButton.h"
#include "game/menus/PropogateDrag.h"
#include "game/menus/PropogateDragVertical.h"
#include "game/menus/PurchaseBlock.h"
#include "game/menus/PurchaseDailyBlock.h"
#include "game/menus/PurchaseExtraBlock.h"

using namespace engine;

namespace {
// Copies one card's shared handles into the components found below its root object.
// FillOutChildren searches the hierarchy once per component type, and the template serves the
// purchase types, which share these member names. The children hold copies, so a handle changed
// here later reaches them only through another call.
template <class Purchase>
void Wire(GameObject& root, const FillOutButtons& from) {
    for (Purchase* p : root.GetComponentsInChildren<Purchase>(true)) {
        p->scrollClickPrevention = from.scrollPrevent;
        p->buttonList_content = from.buttonListContent;
        p->bank = from.bank;
    }
}
}  // namespace

void FillOutButtons::FillOutChildren() {
    GameObject& root = *gameObject();
    for (PropogateDrag* d : root.GetComponentsInChildren<PropogateDrag>(true))
        d->scrollView = scrollview;
    for (PropogateDragVertical* d : root.GetComponentsInChildren<PropogateDragVertical>(true))
        d->scrollViewVertical = scrollviewVertical;
    // A purchase type without a call here would keep empty links, and its scroll check and bank
    // update would then be skipped silently.
    Wire<PurchaseBlock>(root, *this);
    Wire<PurchaseDailyBlock>(root, *this);
    Wire<PurchaseExtraBlock>(root, *this);
    for (ExpandableButton* e : root.GetComponentsInChildren<ExpandableButton>(true))
        e->scrollClickPrevention = scrollPrevent;
}
