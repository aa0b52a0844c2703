// A notice label that slides to the centre, holds, and slides out the other side.
#pragma once

#include <functional>

#include "engine/core/Engine.h"

class SwipeText : public engine::Behaviour {
public:
    float textMoveTime = 0.5f;
    float holdTimer = 2;
    std::function<float(float)> easeCurve;           // none is linear
    engine::Handle<engine::GameObject> destination;  // none: the centre (x = 0)
    engine::Vector3 startPosition;
    bool reachedCenter = false;

    void Start() override;
    void Update() override;

private:
    engine::Routine Move(engine::Vector3 target, float duration, bool toCentre);
    engine::Routine HoldThenLeave();
};
