// Buying the extra card with coins.
#include "game/menus/PurchaseExtraBlock.h"

#include "engine/core/Format.h"
#include "game/menus/DailyOpener.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

// Shows the extra card's fixed price and sells it through BuyOnce, which records
// extraBlock1Unlocked and calls back to open extra block 0 on the list once payment is saved.
void PurchaseExtraBlock::SetPriceForBlock() {
    if (Text* t = priceText.get()) t->text = FormatInt(purchasePrice);
}

void PurchaseExtraBlock::OnBlockPriceClick() {
    BuyOnce(&GameDataControl::extraBlock1Unlocked, "Extra Block", [this] {
        if (auto* dailies = OnList<DailyOpener>()) dailies->UnlockExtraBlock(0);
    });
}
