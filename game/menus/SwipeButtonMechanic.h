// One button of the themes carousel: a tap centres its theme.
#pragma once

#include "engine/core/Engine.h"

class SwipeButtonMechanic : public engine::Behaviour {
public:
    int buttonIndex = 0;  // the theme index of this button
    engine::Handle<engine::GameObject> hand;

    void SwipeButtonOnClick();
};
