// A debug button that marks the next unfound secret as found and shows the menu again.
#pragma once

#include "engine/core/Engine.h"

class SecretFlowerTest : public engine::Behaviour {
public:
    void SecretFlowerOnClick();
};
