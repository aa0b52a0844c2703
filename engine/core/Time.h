// Game time: frame time, time since start, frame count and the fixed step.
#pragma once

namespace engine {

class Time {
public:
    static float deltaTime();       // the fixed step inside FixedUpdate, else the frame time
    static float time();            // game time at the start of this frame
    static double timeAsDouble();
    static float fixedDeltaTime() { return 0.02f; }
    static float unscaledDeltaTime();
    static long long frameCount();
    static float realtimeSinceStartup();

    // Written by the engine's frame loop only.
    struct Clock {
        double time = 0;
        float deltaTime = 0;
        long long frameCount = 0;
        bool inFixedStep = false;
        double realtime = 0;
    };
    static Clock& clock();
};

}  // namespace engine
