// Stops its button taking taps once the account has a user name (there is nothing to set up).
#pragma once

#include "engine/core/Engine.h"

class CheckForUserNameButton : public engine::Behaviour {
public:
    void Start() override;
};
