// Opening the daily hard card, by video or with coins.
#include "game/menus/PurchaseDailyBlock.h"

#include "game/menus/DailyOpener.h"
#include "game/menus/MenuTexts.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

// Opens the daily hard card in two ways that both end in ShowOpen and ExpandCard. The video path
// sets hardUnlocked and saves by itself; the coin path leaves that to BuyOnce, which also checks
// the guard, the balance and the flag.
void PurchaseDailyBlock::SetPriceForBlock() {
    if (Text* t = priceText.get()) t->text = MenuText("storeMenu_free");
}

void PurchaseDailyBlock::ShowOpen() {
    if (auto* dailies = OnList<DailyOpener>()) dailies->UnlockHardBlock();
}

void PurchaseDailyBlock::OnBlockPriceClickHard() {
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    gd->hardUnlocked = true;
    gd->SavePlayerData();
    ShowOpen();
    ExpandCard();
}

void PurchaseDailyBlock::OnBlockPriceClick() {
    BuyOnce(&GameDataControl::hardUnlocked, "Daily Hard Block", [this] { ShowOpen(); });
}
