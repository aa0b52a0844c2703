// The debug button that shows trees on every forbidden square.
#pragma once

#include "engine/core/Engine.h"

class CreateBoard;

class DebugHint : public engine::Behaviour {
public:
    engine::Handle<CreateBoard> gameboard;

    void HintButton2OnClick();
};
