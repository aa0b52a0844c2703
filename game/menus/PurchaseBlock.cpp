// Buying a campaign block with coins.
#include "game/menus/PurchaseBlock.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "game/menus/ExpandableButton.h"
#include "game/menus/MainMenuTutorial.h"
#include "game/menus/PurchaseFeedback.h"
#include "game/menus/ScrollClickPrevention.h"
#include "game/menus/UnlockBlocks.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"
#include "game/shell/SoundManager.h"

using namespace engine;

PurchaseBlock::PurchaseBlock() : purchasePrices(UnlockBlocks::purchasePrices) {}

void PurchaseBlock::SetPriceForBlock() {
    const int at = blockNumber - 1;
    if (at < 0 || at >= static_cast<int>(purchasePrices.size())) return;
    purchasePrice = purchasePrices[static_cast<size_t>(at)];
    if (Text* t = priceText.get()) t->text = FormatInt(purchasePrice);
}

void PurchaseBlock::OnBlockPriceClick() {
    if (ScrollClickPrevention* guard = scrollClickPrevention.get()) {
        const bool scrolling = guard->isScrolling;
        const bool swiping = guard->isSwiping;
        if (scrolling || swiping) return;
    }
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    const int price = purchasePrice;
    if (gd->coinsTotal < price) {
        Debug::Log("You don't have enough coins. It costs " + FormatInt(price) +
                   " coins. You have " + FormatInt(gd->coinsTotal) + ".");
        RefuseForCoins(totalShakeTime, totalShakeMagnitude);
        return;
    }
    const int at = blockNumber - 1;
    if (at < 0 || at >= static_cast<int>(gd->blocksUnlocked.size())) return;
    int& entry = gd->blocksUnlocked[static_cast<size_t>(at)];
    if (entry != 0) {
        Debug::Log(FormatInt(entry));
        Debug::Log("Something went wrong this block has already been payed for!");
        return;
    }
    PlayNamedSound("selectSFX1");
    entry = 1;
    gd->coinsSpent += price;
    gd->coinsTotal -= price;
    Debug::Log("Block " + FormatInt(blockNumber) + " unlocked for " + FormatInt(price) + " coins.");
    gd->SavePlayerData();

    if (GameObject* list = buttonList_content.get())
        if (auto* blocks = list->GetComponent<UnlockBlocks>())
            blocks->UnlockSpecificBlock(blockNumber);
    if (CoinTotal* b = bank.get()) b->SubtractFromBank(price);

    // The tutorial card bought on a visit without the tutorial (its key came with a cloud
    // load) opens like any other card; the tutorial would lock its header for the visit.
    MainMenuTutorial* tutorial = mainMenuTutorial.get();
    if (tutorialBuyButton && tutorial && tutorial->running()) {
        tutorial->BuyConfirm();
    } else if (Transform* parent = transform().parent()) {
        auto* header = parent->gameObject()->GetComponentInChildren<ExpandableButton>(true);
        if (header && !header->expanded) header->OnExpandClick();
    }
}
