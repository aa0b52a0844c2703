// Hides its object once the account has a user name (an invitation to make a profile).
#pragma once

#include "engine/core/Engine.h"

class CheckForUserName : public engine::Behaviour {
public:
    void Start() override;
};
