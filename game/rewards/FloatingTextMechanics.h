// A floating text that removes itself a moment after it appears, and the older ones beside it
// as it does.
#pragma once

#include "engine/core/Engine.h"

class FloatingTextMechanics : public engine::Behaviour {
public:
    float destroyTime = 0.5f;
    void Start() override;

private:
    void TakeOverFromOlderTexts();
    engine::Routine DestroyLater();
    bool started_ = false;
};
