// Drag forwarding on a level button: its drags move the pager, so a swipe may start on a button.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"

class PropogateDrag : public engine::Behaviour {
public:
    engine::Handle<engine::ScrollRect> scrollView;  // the pager

    void Start() override;
    // Registers the forwarding again after the button's pointer handlers were cleared.
    void PropogateAgain();

private:
    bool registered_ = false;  // a rebuild of the card may have registered it before Start
};

// The five drag events of `trigger`'s object handed straight to the view `target` names.
void ForwardDragEvents(engine::EventTrigger& trigger, std::function<engine::ScrollRect*()> target);
