// A button that tints its companion images ("PrizeWheel", "Button_PlayAd") with its own states.
#pragma once

#include "engine/ui/Button.h"

class MultiImageButton : public engine::Button {
protected:
    void DoStateTransition(SelectionState state, bool instant) override;
};
