// The end piece of a square template: the end post's empty and full signs of the equipped theme.
#pragma once

#include "engine/core/Engine.h"

class End_Theme : public engine::Behaviour {
public:
    // `endSign` is the end post; the board chooses which sign it shows.
    void SetEmptySign(engine::GameObject* endSign);
    void SetFullSign(engine::GameObject* endSign);
};
