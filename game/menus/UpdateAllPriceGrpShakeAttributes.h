// Gives every buy handler of the menu the same refusal shake.
#pragma once

#include "engine/core/Engine.h"

class UpdateAllPriceGrpShakeAttributes : public engine::Behaviour {
public:
    float totalShakeTime = 0.2f;
    float totalShakeMagnitude = 15;

    void Start() override;
};
