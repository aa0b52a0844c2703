// The road from the keyboard: arrows and WASD move the head, Backspace or Ctrl+Z take the last
// step back, Escape takes the road back to the start.
#pragma once

#include "engine/core/Engine.h"

class CreateBoard;

class KeyboardRoad : public engine::Behaviour {
public:
    engine::Handle<CreateBoard> gameBoard;

    void Update() override;
};
