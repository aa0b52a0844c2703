// Opening the daily hard card, by video or with coins.
#include "game/menus/PurchaseDailyBlock.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "game/menus/DailyPuzzles.h"
#include "game/menus/MenuTexts.h"
#include "game/menus/PurchaseExtraBlock.h"
#include "game/menus/PurchaseFeedback.h"
#include "game/menus/ScrollClickPrevention.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"
#include "game/shell/SoundManager.h"

using namespace engine;

void PurchaseDailyBlock::SetPriceForBlock() {
    if (Text* t = priceText.get()) t->text = MenuText("storeMenu_free");
}

void PurchaseDailyBlock::ShowOpenAndExpand() {
    if (GameObject* list = buttonList_content.get())
        if (auto* dailies = list->GetComponent<DailyPuzzles>()) dailies->UnlockHardBlock();
}

void PurchaseDailyBlock::OnBlockPriceClickHard() {
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    gd->hardUnlocked = true;
    gd->SavePlayerData();
    ShowOpenAndExpand();
    ExpandCardOf(*this);
}

void PurchaseDailyBlock::OnBlockPriceClick() {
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
    if (gd->hardUnlocked) {
        Debug::Log("Something went wrong this block has already been payed for!");
        return;
    }
    PlayNamedSound("selectSFX1");
    gd->hardUnlocked = true;
    gd->coinsSpent += price;
    gd->coinsTotal -= price;
    Debug::Log("Daily Hard Block unlocked for " + FormatInt(price) + " coins.");
    gd->SavePlayerData();
    ShowOpenAndExpand();
    if (CoinTotal* b = bank.get()) b->SubtractFromBank(price);
    ExpandCardOf(*this);
}
