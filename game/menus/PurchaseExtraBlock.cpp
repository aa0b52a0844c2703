// Buying the extra card with coins.
#include "game/menus/PurchaseExtraBlock.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "game/menus/DailyPuzzles.h"
#include "game/menus/ExpandableButton.h"
#include "game/menus/PurchaseFeedback.h"
#include "game/menus/ScrollClickPrevention.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"
#include "game/shell/SoundManager.h"

using namespace engine;

void ExpandCardOf(Component& priceGroup) {
    Transform* parent = priceGroup.transform().parent();
    if (!parent) return;
    auto* header = parent->gameObject()->GetComponentInChildren<ExpandableButton>(true);
    if (header && !header->expanded) header->OnExpandClick();
}

void PurchaseExtraBlock::SetPriceForBlock() {
    if (Text* t = priceText.get()) t->text = FormatInt(purchasePrice);
}

void PurchaseExtraBlock::OnBlockPriceClick() {
    if (ScrollClickPrevention* guard = scrollClickPrevention.get())
        if (guard->isScrolling) return;
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    const int price = purchasePrice;
    if (gd->coinsTotal < price) {
        Debug::Log("You don't have enough coins. It costs " + FormatInt(price) +
                   " coins. You have " + FormatInt(gd->coinsTotal) + ".");
        RefuseForCoins(totalShakeTime, totalShakeMagnitude);
        return;
    }
    if (gd->extraBlock1Unlocked) {
        Debug::Log("Something went wrong this block has already been payed for!");
        return;
    }
    PlayNamedSound("selectSFX1");
    gd->extraBlock1Unlocked = true;
    gd->coinsSpent += price;
    gd->coinsTotal -= price;
    Debug::Log("Extra Block unlocked for " + FormatInt(price) + " coins.");
    gd->SavePlayerData();
    if (GameObject* list = buttonList_content.get())
        if (auto* dailies = list->GetComponent<DailyPuzzles>()) dailies->UnlockExtraBlock(0);
    if (CoinTotal* b = bank.get()) b->SubtractFromBank(price);
    ExpandCardOf(*this);
}
