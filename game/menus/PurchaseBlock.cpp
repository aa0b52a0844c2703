// Buying a menu card with coins, and the campaign card's purchase in particular.
#include "game/menus/PurchaseBlock.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "game/common/SoundManager.h"
#include "game/menus/BlockOpener.h"
#include "game/menus/ExpandableButton.h"
#include "game/menus/MainMenuTutorial.h"
#include "game/menus/PurchaseFeedback.h"
#include "game/menus/ScrollClickPrevention.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"

using namespace engine;

// Carries out the coin purchases of the menu cards. Each purchase first asks PlayerWhoCanPay,
// where null ends it before anything changes, then checks whether the card is already open. Only
// after that is the unlock recorded, the price charged and saved, and the display updated. BuyOnce
// does this for cards opened by a single flag, OnBlockPriceClick for numbered blocks in
// blocksUnlocked.
GameDataControl* CoinPurchase::PlayerWhoCanPay(int price) const {
    if (ScrollClickPrevention* guard = scrollClickPrevention.get()) {
        const bool scrolling = guard->isScrolling;
        const bool swiping = guard_ == ClickGuard::ScrollOrSwipe && guard->isSwiping;
        if (scrolling || swiping) return nullptr;
    }
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return nullptr;
    // Coins equal to the price are enough: 75 coins buy a card for 75 and leave 0.
    if (gd->coinsTotal < price) {
        Debug::Log("You don't have enough coins. It costs " + FormatInt(price) +
                   " coins. You have " + FormatInt(gd->coinsTotal) + ".");
        RefuseForCoins(totalShakeTime, totalShakeMagnitude);
        return nullptr;
    }
    return gd;
}

// Does not check the balance itself, so callers must have passed PlayerWhoCanPay with the same
// price. With 200 coins and a price of 75, the total drops to 125 and coinsSpent grows by 75.
void CoinPurchase::Charge(GameDataControl& gd, int price, const std::string& what) {
    gd.coinsSpent += price;
    gd.coinsTotal -= price;
    Debug::Log(what + " unlocked for " + FormatInt(price) + " coins.");
    gd.SavePlayerData();
}

void CoinPurchase::LogAlreadyPaid() {
    Debug::Log("Something went wrong this block has already been payed for!");
}

// Looks for the header from the parent down, because the price group and the header are separate
// objects under the same card.
void CoinPurchase::ExpandCard() {
    Transform* parent = transform().parent();
    if (!parent) return;
    auto* header = parent->gameObject()->GetComponentInChildren<ExpandableButton>(true);
    if (header && !header->expanded) header->OnExpandClick();
}

void CoinPurchase::BuyOnce(bool GameDataControl::*openFlag, const std::string& what,
                           const std::function<void()>& showOpen) {
    const int price = purchasePrice;
    GameDataControl* gd = PlayerWhoCanPay(price);
    if (!gd) return;
    if (gd->*openFlag) {
        LogAlreadyPaid();
        return;
    }
    PlayNamedSound("selectSFX1");
    // Set before Charge, whose save then writes the unlock and the reduced coins together.
    gd->*openFlag = true;
    Charge(*gd, price, what);
    showOpen();
    if (CoinTotal* b = bank.get()) b->SubtractFromBank(price);
    ExpandCard();
}

// The price stays 0 until SetPriceForBlock picks one from this button's own copy of the price
// list.
PurchaseBlock::PurchaseBlock()
    : CoinPurchase(0, ClickGuard::ScrollOrSwipe), purchasePrices(BlockOpener::purchasePrices) {}

void PurchaseBlock::SetPriceForBlock() {
    // Block 1 reads entry 0. The default blockNumber 0 gives -1, which leaves price and label as
    // they were.
    const int at = blockNumber - 1;
    if (at < 0 || at >= static_cast<int>(purchasePrices.size())) return;
    purchasePrice = purchasePrices[static_cast<size_t>(at)];
    if (Text* t = priceText.get()) t->text = FormatInt(purchasePrice);
}

void PurchaseBlock::OnBlockPriceClick() {
    const int price = purchasePrice;
    GameDataControl* gd = PlayerWhoCanPay(price);
    if (!gd) return;
    const int at = blockNumber - 1;
    // Checked before the charge, so a block number outside the player's list costs nothing.
    if (at < 0 || at >= static_cast<int>(gd->blocksUnlocked.size())) return;
    int& entry = gd->blocksUnlocked[static_cast<size_t>(at)];
    if (entry != 0) {
        Debug::Log(FormatInt(entry));
        LogAlreadyPaid();
        return;
    }
    PlayNamedSound("selectSFX1");
    // Written through the reference into the player data, ahead of the save in Charge.
    entry = 1;
    Charge(*gd, price, "Block " + FormatInt(blockNumber));

    if (auto* blocks = OnList<BlockOpener>()) blocks->UnlockSpecificBlock(blockNumber);
    if (CoinTotal* b = bank.get()) b->SubtractFromBank(price);

    // The tutorial card bought on a visit without the tutorial (its key came with a cloud
    // load) opens like any other card; the tutorial would lock its header for the visit.
    MainMenuTutorial* tutorial = mainMenuTutorial.get();
    if (tutorialBuyButton && tutorial && tutorial->running())
        tutorial->BuyConfirm();
    else
        ExpandCard();
}
