// The water piece of a square template: the water picture of the equipped theme.
#pragma once

#include "engine/core/Engine.h"

class Water_Theme : public engine::Behaviour {
public:
    void Start() override { SetWaterSprite(); }
    // Child 0 of the square's child 2 (the water group) shows the water.
    void SetWaterSprite();
};
