// Drag forwarding on a level button to its page's vertical list, so a scroll may start on it.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/ScrollRect.h"

class PropogateDragVertical : public engine::Behaviour {
public:
    engine::Handle<engine::ScrollRect> scrollViewVertical;

    void Start() override;
    void ProprogateAgain();

private:
    bool registered_ = false;
};
