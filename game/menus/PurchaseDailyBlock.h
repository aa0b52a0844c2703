// The price group of the daily hard card: opened for the day by a watched video, or with coins.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class CoinTotal;
class ScrollClickPrevention;

class PurchaseDailyBlock : public engine::Behaviour {
public:
    static constexpr int kDefaultPrice = 50;

    int purchasePrice = kDefaultPrice;
    engine::Handle<engine::Text> priceText;
    engine::Handle<ScrollClickPrevention> scrollClickPrevention;
    engine::Handle<CoinTotal> bank;
    engine::Handle<engine::GameObject> buttonList_content;  // carries DailyPuzzles
    float totalShakeTime = 0.2f;
    float totalShakeMagnitude = 15;

    // The label advertises the card as free: a video opens it.
    void SetPriceForBlock();
    // A video on the card was watched to the end: open it for today, no coins change.
    void OnBlockPriceClickHard();
    // The coin-paying alternative.
    void OnBlockPriceClick();

private:
    void ShowOpenAndExpand();
};
