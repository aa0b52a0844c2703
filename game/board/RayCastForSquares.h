// The board's touch router: turns touch 0 into presses, entries and releases on squares.
#pragma once

#include "engine/core/Engine.h"

class SquareMechanics;

class RayCastForSquares : public engine::Behaviour {
public:
    engine::Handle<SquareMechanics> square;     // under the finger at the last began/moved hit
    engine::Handle<SquareMechanics> oldSquare;  // what `square` held before it last changed

    void Update() override { rayCastForSquare(); }
    void rayCastForSquare();

private:
    SquareMechanics* HitTest(engine::Vector2 screenPoint) const;
};
