// What a campaign card's buy button needs of the campaign page: the blocks' prices and the step
// that shows a bought block open.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

// The campaign page implements it; a buy button finds it on its list's content object.
class BlockOpener : public engine::Behaviour {
public:
    // The blocks' prices in coins, block order.
    static const std::vector<int> purchasePrices;

    // Shows block `blockNumber` (1-based) open once it is paid for.
    virtual void UnlockSpecificBlock(int blockNumber) = 0;
};
