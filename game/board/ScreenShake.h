// Shakes its object for a moment: random local x and y offsets, then back to rest.
#pragma once

#include "engine/core/Engine.h"

class ScreenShake : public engine::Behaviour {
public:
    // Offsets are absolute, so the shaken object must rest at local x = y = 0.
    engine::Routine Shake(float totalTime, float magnitude);
};
