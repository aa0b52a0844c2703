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
    // Game time runs this many times as fast as real time (1 unless the game hurries a
    // sequence along); frame time, timed waits and fixed steps all follow it.
    static float timeScale() { return clock().timeScale; }
    static void SetTimeScale(float scale) { clock().timeScale = scale > 0 ? scale : 1; }
    static long long frameCount();
    static float realtimeSinceStartup();

    // Written by the engine's frame loop only.
    struct Clock {
        double time = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        long long frameCount = 0;
        bool inFixedStep = false;
        double realtime = 0;
    };
    static Clock& clock();
};

}  // namespace engine
