// The buy buttons of the menu's cards: the coin purchase every card's price group makes, and the
// campaign card's own button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class CoinTotal;
class GameDataControl;
class MainMenuTutorial;
class ScrollClickPrevention;

// A card's price group: its price, its label and links, and the steps every purchase in coins
// takes in the same order: the click guard, the bank check with its refusal, the charge with its
// log line and save, then the bank display and the card's opening.
class CoinPurchase : public engine::Behaviour {
public:
    int purchasePrice;
    engine::Handle<engine::Text> priceText;
    engine::Handle<ScrollClickPrevention> scrollClickPrevention;
    engine::Handle<engine::GameObject> buttonList_content;  // the campaign or bonus page
    engine::Handle<CoinTotal> bank;
    float totalShakeTime = 0.2f;
    float totalShakeMagnitude = 15;

protected:
    // Which touches of the list a click on the price is dropped for.
    enum class ClickGuard { Scroll, ScrollOrSwipe };

    CoinPurchase(int price, ClickGuard guard) : purchasePrice(price), guard_(guard) {}

    // The player data when this click may charge `price`; none while the list moves as the guard
    // says, without player data, or when the bank is short, which is logged and refused with the
    // shake, "neg1" and the blinks.
    GameDataControl* PlayerWhoCanPay(int price) const;
    // Takes `price` from the player's coins, logs "<what> unlocked for <price> coins." and saves.
    static void Charge(GameDataControl& gd, int price, const std::string& what);
    static void LogAlreadyPaid();
    // The component of type T on the list's content object, when both are there.
    template <class T>
    T* OnList() const {
        engine::GameObject* list = buttonList_content.get();
        return list ? list->GetComponent<T>() : nullptr;
    }
    // Expands the card this price group belongs to, unless it is open already.
    void ExpandCard();
    // The purchase of a card that one flag of the player data opens for good: `showOpen` shows
    // it open once it is paid for.
    void BuyOnce(bool GameDataControl::*openFlag, const std::string& what,
                 const std::function<void()>& showOpen);

private:
    ClickGuard guard_;
};

// The buy button of one campaign card: checks the bank, charges the price and opens the block.
class PurchaseBlock : public CoinPurchase {
public:
    int blockNumber = 0;  // 1-based, set by the campaign page when it starts
    std::vector<int> purchasePrices;
    bool tutorialBuyButton = false;  // the card the main-menu tutorial points at
    engine::Handle<MainMenuTutorial> mainMenuTutorial;

    PurchaseBlock();
    void SetPriceForBlock();
    void OnBlockPriceClick();
};
