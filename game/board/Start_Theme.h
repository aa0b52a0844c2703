// The start piece of a square template: the start sign and the start's road tile before the
// road leaves it, from the equipped theme.
#pragma once

#include "engine/core/Engine.h"

class Start_Theme : public engine::Behaviour {
public:
    void Start() override;
    // Child 0 of the square's child 1.
    void SetStartSign();
    // Child 0 of the square's child 2: the start's road renderer.
    void SetStartRoadTile();
};
