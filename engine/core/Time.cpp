// The engine clock behind the Time facade.
#include "engine/core/Time.h"

namespace engine {

// Keeps the one clock that the accessors read, created on first use and handed out by reference so
// that its writer updates the same object.
Time::Clock& Time::clock() {
    static Clock c;
    return c;
}
float Time::deltaTime() { return clock().inFixedStep ? fixedDeltaTime() : clock().deltaTime; }
// Narrowed only on reading; the clock itself adds up in double.
float Time::time() { return static_cast<float>(clock().time); }
double Time::timeAsDouble() { return clock().time; }
float Time::unscaledDeltaTime() {
    return clock().unscaledDeltaTime;
}
long long Time::frameCount() { return clock().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().realtime); }

}  // namespace engine
