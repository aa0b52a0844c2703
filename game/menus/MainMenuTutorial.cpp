// The main-menu tutorial's start sequence and its end at the purchase.
#include "game/menus/MainMenuTutorial.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/menus/ExpandableButton.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"

using namespace engine;

namespace {
// Runs a guided first purchase, gated by one saved preference. Start leaves at once when the key
// is set; otherwise it tops up the coins, holds the menu still and shows the first hand. The
// purchase button calls BuyConfirm while running() is true, which opens the card and swaps the
// hands. running_ is not cleared afterwards, so the key alone keeps the next visit free of the
// tutorial.
constexpr const char* kTutorialKey = "MainMenuTutorial";

void Show(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}
}  // namespace

void MainMenuTutorial::Start() {
    if (PlayerPrefs::GetInt(kTutorialKey, 0) != 0) return;
    running_ = true;
    MoneyCheck();
    SetScrollBarToTop();
    DisableScrollingAndSwiping();
    DisableExpandButton();
    StartMainMenuTutorial();
}

void MainMenuTutorial::MoneyCheck() {
    GameDataControl* gd = GameDataControl::gdControl;
    // With a price of 75 and 40 coins the difference passed on is 35; a player who already has 75
    // or more gets nothing.
    if (!gd || gd->coinsTotal >= blockPrice) return;
    AddDifferenceToTotalCoins(blockPrice - gd->coinsTotal);
}

void MainMenuTutorial::AddDifferenceToTotalCoins(int difference) {
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd) return;
    gd->AddCoins(difference);
    gd->SavePlayerData();
    if (CoinTotal* b = bank.get()) b->UpdateCoinsTotalText();
}

void MainMenuTutorial::SetScrollBarToTop() {
    if (Scrollbar* bar = scroll.get()) bar->SetValue(1);
}

void MainMenuTutorial::DisableScrollingAndSwiping() {
    if (ScrollRect* list = scrollCTRL.get()) list->vertical = false;
    if (ScrollRect* pager = swipeCTRL.get()) pager->horizontal = false;
}

void MainMenuTutorial::DisableExpandButton() {
    if (ExpandableButton* e = expand.get()) e->disableExpand = true;
}

void MainMenuTutorial::StartMainMenuTutorial() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) canvas = gameObject()->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = kSortingLayer;
    Show(mainMenuTutorialBG, true);
    Show(handImage1, true);
}

void MainMenuTutorial::BuyConfirm() {
    // The key is written at the purchase and not in Start, so a player who leaves the menu before
    // buying gets the tutorial again.
    PlayerPrefs::SetInt(kTutorialKey, 1);
    ExpandLevelBlock();
    Show(handImage1, false);
    Show(handImage2, true);
}

void MainMenuTutorial::ExpandLevelBlock() {
    ExpandableButton* e = expand.get();
    if (!e) return;
    // OnExpandClick refuses while disableExpand is set, so the flag is lifted for this one call
    // and then put back, which keeps the player from closing the card.
    e->disableExpand = false;
    e->OnExpandClick();
    e->disableExpand = true;
}
