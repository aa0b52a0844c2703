// A start-screen button that goes straight to the level menu.
#pragma once

#include "engine/core/Engine.h"

class ClickToStart : public engine::Behaviour {
public:
    void ClickToStartCommand();
};
