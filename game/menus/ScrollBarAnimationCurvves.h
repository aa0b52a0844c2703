// The scene's one holder of the easing curve that page moves follow.
#pragma once

#include <functional>

#include "engine/core/Engine.h"

class ScrollBarAnimationCurvves : public engine::Behaviour {
public:
    // Normalised time 0..1 to progress 0..1; none is linear.
    std::function<float(float)> easeCurve;
};
