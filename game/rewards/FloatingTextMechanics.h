// A floating text that removes itself a moment after it appears.
#pragma once

#include "engine/core/Engine.h"

class FloatingTextMechanics : public engine::Behaviour {
public:
    float destroyTime = 0.5f;
    void Start() override;

private:
    engine::Routine DestroyLater();
};
