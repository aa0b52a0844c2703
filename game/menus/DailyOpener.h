// What the bonus page's buy buttons need of the page: the steps that show a bought card open.
#pragma once

#include "engine/core/Engine.h"

// The bonus page implements it; the daily hard card's and the extra card's price groups find it
// on their list's content object.
class DailyOpener : public engine::Behaviour {
public:
    // The daily hard card is open for today.
    virtual void UnlockHardBlock() = 0;
    // Extra card `index` is open for good.
    virtual void UnlockExtraBlock(int index) = 0;
};
