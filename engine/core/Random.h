// The engine's one shared random generator: the same sequence for the same seed everywhere.
#pragma once

#include <cstdint>

namespace engine {

// xoshiro128** over a state seeded by splitmix32, so a seed names one sequence on every
// machine and standard library. Every draw of the game goes through here; the generator
// belongs to the main thread. At start it is seeded from the clock; tests seed it.
class Random {
public:
    static void InitState(int seed);

    // A whole number in [minInclusive, maxExclusive), every value equally likely;
    // maxExclusive <= minInclusive gives minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // A number between the bounds, both included; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // in [0, 1], both ends included

    struct State {
        uint32_t s[4];
    };
    static State state();
    static void SetState(State newState);  // an all-zero state is refused (it only gives zeros)

private:
    static uint32_t Next();
};

}  // namespace engine
