// A label that shows for a while and then fades away.
#pragma once

#include "engine/core/Engine.h"

class FadeOutAfterHold : public engine::Behaviour {
public:
    float holdTime = 1;
    float fadeTime = 1;

    void Start() override;

private:
    engine::Routine HoldThenFade();
};
