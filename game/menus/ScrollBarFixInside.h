// A plain scroll view that hands drags across its locked axis on to the views it sits in.
#pragma once

#include "engine/ui/ScrollRect.h"

class ScrollBarFixInside : public engine::ScrollRect {
public:
    bool routeToParent = false;

    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};
