// Shakes its object for a moment: random offsets around where it rests, then back to rest.
#pragma once

#include "engine/core/Engine.h"

class ScreenShake : public engine::Behaviour {
public:
    // Every frame the object stands at most `magnitude` away from its resting local position in
    // x and y; a camera panned or zoomed away from its holder's centre shakes where it is.
    engine::Routine Shake(float totalTime, float magnitude);
};
