// The set-up pass of a menu list: wires every card under it to the list's shared objects.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/ScrollRect.h"

class CoinTotal;
class ScrollClickPrevention;

class TriggerFillButtons : public engine::Behaviour {
public:
    engine::Handle<ScrollClickPrevention> scrollPrevent;
    engine::Handle<engine::ScrollRect> scrollView;          // the pager
    engine::Handle<engine::ScrollRect> scrollViewVertical;  // this list
    engine::Handle<CoinTotal> bank;

    // Runs when the list is created, before any card's own start.
    void Awake() override;
};
