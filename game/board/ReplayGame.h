// The results screen's replay button: the same level on a fresh board.
#pragma once

#include "engine/core/Engine.h"

class ReplayGame : public engine::Behaviour {
public:
    void ReplayOnClick();
};
