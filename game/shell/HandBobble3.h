// The board's pointing hand near the hint button, turned on to offer help after mistakes.
#pragma once

#include "engine/core/Engine.h"

class HandBobble3 : public engine::Behaviour {
public:
    bool on = false;
    void TurnOnHelpingHand() {
        on = true;
        gameObject()->SetActive(true);
    }
};
