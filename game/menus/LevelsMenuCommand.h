// The board's button back to the level menu, locked while the first tutorial is not done.
#pragma once

#include "engine/core/Engine.h"

class LevelsMenuCommand : public engine::Behaviour {
public:
    int tutorial = 0;

    // The tutorial lock, when the button is created.
    void Awake() override;
    void LevelsMenuOnClick();
};
