// The prize wheel's spinner: six segments, a spin of a few turns that stops on a chosen segment.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"

struct WeightedValue {
    int Value = 0;  // a segment number
    int Weight = 0;
};

class PrizeWheelMechanics : public engine::Behaviour {
public:
    int targetNumber = 0;  // the segment to stop on; the board sets it before each spin
    std::vector<int> _weightedList;
    bool _spinning = false;
    float _anglePerItem = 0;
    int spinsMin = 3, spinsMax = 4;  // full turns of a spin, both included
    float SpinDuration = 5;          // seconds; the board waits this long for the reward
    engine::Handle<engine::GameObject> soundTriggers;  // the pointer's click colliders
    std::function<float(float)> wheelSpin;             // easing over [0, 1]; none is linear
    // Fixed in code: the segments in wheel order with their weights.
    const std::vector<WeightedValue> PricesWithWeights{{0, 17}, {1, 17}, {2, 16},
                                                       {3, 17}, {4, 16}, {5, 17}};

    void Start() override;
    // Turns clockwise to `targetNumber`'s segment; ignored while a spin runs.
    void SpinWheel();
    int GetRandomNumber();
    void TurnSoundOn();

private:
    engine::Routine Spin(float from, float to, float duration);
};
