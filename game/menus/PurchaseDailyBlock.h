// The price group of the daily hard card: opened for the day by a watched video, or with coins.
#pragma once

#include "game/menus/PurchaseBlock.h"

class PurchaseDailyBlock : public CoinPurchase {
public:
    static constexpr int kDefaultPrice = 50;

    PurchaseDailyBlock() : CoinPurchase(kDefaultPrice, ClickGuard::Scroll) {}

    // The label advertises the card as free: a video opens it.
    void SetPriceForBlock();
    // A video on the card was watched to the end: open it for today, no coins change.
    void OnBlockPriceClickHard();
    // The coin-paying alternative.
    void OnBlockPriceClick();

private:
    void ShowOpen();
};
