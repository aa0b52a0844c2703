// The price group of the extra card, bought once with coins.
#pragma once

#include "game/menus/PurchaseBlock.h"

class PurchaseExtraBlock : public CoinPurchase {
public:
    static constexpr int kDefaultPrice = 75;

    PurchaseExtraBlock() : CoinPurchase(kDefaultPrice, ClickGuard::Scroll) {}

    void SetPriceForBlock();
    void OnBlockPriceClick();
};
