// The price group of the extra card, bought once with coins.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class CoinTotal;
class ScrollClickPrevention;

class PurchaseExtraBlock : public engine::Behaviour {
public:
    static constexpr int kDefaultPrice = 75;

    int purchasePrice = kDefaultPrice;
    engine::Handle<engine::Text> priceText;
    engine::Handle<ScrollClickPrevention> scrollClickPrevention;
    engine::Handle<CoinTotal> bank;
    engine::Handle<engine::GameObject> buttonList_content;  // carries DailyPuzzles
    float totalShakeTime = 0.2f;
    float totalShakeMagnitude = 15;

    void SetPriceForBlock();
    void OnBlockPriceClick();
};

// Expands the card a price group belongs to, unless it is open already.
void ExpandCardOf(engine::Component& priceGroup);
