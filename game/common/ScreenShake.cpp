// The shake routine.
#include "game/common/ScreenShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;

// Offsets the object's local position at random each frame until `totalTime` has passed, then puts
// it back.
Routine ScreenShake::Shake(float totalTime, float magnitude) {
    const Vector3 rest = transform().localPosition;
    float elapsed = 0;
    while (elapsed < totalTime) {
        float x = Random::Range(-magnitude, magnitude);
        float y = Random::Range(-magnitude, magnitude);
        // Added to `rest`, not to the last position, so the offsets do not build up.
        transform().localPosition = {rest.x + x, rest.y + y, rest.z};
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    transform().localPosition = rest;
}
