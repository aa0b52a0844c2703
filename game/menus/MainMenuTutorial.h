// The one-time tutorial of the first menu visit: enough coins for block 2, the menu held still
// and a hand on block 2's buy button; after the purchase a hand into the opened card.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

class CoinTotal;
class ExpandableButton;

class MainMenuTutorial : public engine::Behaviour {
public:
    static constexpr const char* kSortingLayer = "OverPopups";

    engine::Handle<engine::GameObject> mainMenuTutorialBG;
    engine::Handle<engine::GameObject> handImage1;  // at the buy button
    engine::Handle<engine::GameObject> handImage2;  // into the opened card
    engine::Handle<CoinTotal> bank;
    int blockPrice = 75;
    engine::Handle<ExpandableButton> expand;        // the tutorial card's header
    engine::Handle<engine::ScrollRect> scrollCTRL;  // the campaign page's list
    engine::Handle<engine::ScrollRect> swipeCTRL;   // the page swiper
    engine::Handle<engine::Scrollbar> scroll;       // the list's scroll bar

    void Start() override;

    // Whether the tutorial runs on this visit of the menu.
    bool running() const { return running_; }
    // The tutorial card was bought.
    void BuyConfirm();
    void MoneyCheck();
    void AddDifferenceToTotalCoins(int difference);
    void SetScrollBarToTop();
    void DisableScrollingAndSwiping();
    void DisableExpandButton();
    void StartMainMenuTutorial();
    void ExpandLevelBlock();

private:
    bool running_ = false;
};
