// The buy button of one campaign card: checks the bank, charges the price and opens the block.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class CoinTotal;
class MainMenuTutorial;
class ScrollClickPrevention;

class PurchaseBlock : public engine::Behaviour {
public:
    int blockNumber = 0;  // 1-based, set by the campaign page when it starts
    std::vector<int> purchasePrices;
    int purchasePrice = 0;
    engine::Handle<engine::Text> priceText;
    engine::Handle<ScrollClickPrevention> scrollClickPrevention;
    engine::Handle<engine::GameObject> buttonList_content;  // carries UnlockBlocks
    engine::Handle<CoinTotal> bank;
    bool tutorialBuyButton = false;  // the card the main-menu tutorial points at
    engine::Handle<MainMenuTutorial> mainMenuTutorial;
    float totalShakeTime = 0.2f;
    float totalShakeMagnitude = 15;

    PurchaseBlock();
    void SetPriceForBlock();
    void OnBlockPriceClick();
};
