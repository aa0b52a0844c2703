// One card's wiring to the menu's shared objects: pager, list, click guard, bank.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/ScrollRect.h"

class CoinTotal;
class ScrollClickPrevention;

class FillOutButtons : public engine::Behaviour {
public:
    engine::Handle<engine::ScrollRect> scrollview;          // the pager
    engine::Handle<engine::ScrollRect> scrollviewVertical;  // the card's list
    engine::Handle<ScrollClickPrevention> scrollPrevent;
    engine::Handle<CoinTotal> bank;
    engine::Handle<engine::GameObject> buttonListContent;

    // Hands the shared objects to every drag forwarder, buy handler and card header below.
    void FillOutChildren();
};
