// Turns its label into "recover profile" once the account has a user name.
#pragma once

#include "engine/core/Engine.h"

class CheckForUserNameText : public engine::Behaviour {
public:
    static constexpr const char* kRecoverKey = "profileMenu_recoverProfile";
    void Start() override;
};
