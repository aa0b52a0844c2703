// The debug button that wins the level at once.
#pragma once

#include "engine/core/Engine.h"

class CreateBoard;

class AutoWin : public engine::Behaviour {
public:
    engine::Handle<CreateBoard> gameboard;

    // Wins through the board's ordinary win, then the button cannot be used again.
    void AutoWinOnClick();
};
