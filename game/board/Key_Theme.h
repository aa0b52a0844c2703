// The key piece of a square template: the key and its shadow from the equipped theme.
#pragma once

#include "engine/core/Engine.h"

class Key_Theme : public engine::Behaviour {
public:
    void Start() override { SetKeySprite(); }
    // Under the square's child 2 (the "coin"): child 0 the key, child 1 its shadow.
    void SetKeySprite();
};
