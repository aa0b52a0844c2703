// The shake settings handed to every "Price_GRP" below, whichever kind of card it prices.
#include "game/menus/UpdateAllPriceGrpShakeAttributes.h"

#include "game/menus/PurchaseBlock.h"
#include "game/menus/PurchaseDailyBlock.h"
#include "game/menus/PurchaseExtraBlock.h"

using namespace engine;

// Copies its two values, as they stand when Start runs, to the buy handlers in its own object's
// tree. Only objects named exactly "Price_GRP" are considered, and each passes the values to the
// first handler type found on it. Later changes to the two fields are not handed on.
void UpdateAllPriceGrpShakeAttributes::Start() {
    gameObject()->VisitTree([this](const GameObject& o) {
        if (o.name != "Price_GRP") return true;
        if (auto* p = o.GetComponent<PurchaseBlock>()) {
            p->totalShakeTime = totalShakeTime;
            p->totalShakeMagnitude = totalShakeMagnitude;
        } else if (auto* d = o.GetComponent<PurchaseDailyBlock>()) {
            d->totalShakeTime = totalShakeTime;
            d->totalShakeMagnitude = totalShakeMagnitude;
        } else if (auto* e = o.GetComponent<PurchaseExtraBlock>()) {
            e->totalShakeTime = totalShakeTime;
            e->totalShakeMagnitude = totalShakeMagnitude;
        }
        // True is returned for matches too, so one priced card does not end the walk.
        return true;
    });
}
