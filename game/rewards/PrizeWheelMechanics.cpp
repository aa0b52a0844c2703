// The prize wheel: its random rest angle, the weighted list and the eased spin to a segment.
#include "game/rewards/PrizeWheelMechanics.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;

// Turns the wheel to the segment of targetNumber and draws weighted random segment numbers. Start
// must run first, since it sets the angle per item that SpinWheel uses and fills the list that
// GetRandomNumber draws from. SpinWheel works out the angles, and the Spin coroutine then moves
// the transform frame by frame.
void PrizeWheelMechanics::Start() {
    _spinning = false;
    _anglePerItem = 360.0f / static_cast<float>(PricesWithWeights.size());
    transform().localEulerAngles.z = Random::Range(0.0f, 360.0f);
    _weightedList.clear();
    // Each value is entered Weight times, so of the 100 entries segment 0 has indexes 0 to 16 and
    // segment 1 has 17 to 33; an even draw over the indexes gives the weighted odds.
    for (const WeightedValue& w : PricesWithWeights)
        for (int i = 0; i < w.Weight; ++i) _weightedList.push_back(w.Value);
}

void PrizeWheelMechanics::TurnSoundOn() {
    if (soundTriggers) soundTriggers->SetActive(true);
}

void PrizeWheelMechanics::SpinWheel() {
    if (_spinning) return;
    int index = -1;
    for (size_t i = 0; i < PricesWithWeights.size(); ++i) {
        if (PricesWithWeights[i].Value == targetNumber) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        Debug::LogWarning("Prize wheel has no segment " + std::to_string(targetNumber) +
                          "; it does not spin");
        return;
    }
    TurnSoundOn();
    const int turns = Random::Range(spinsMin, spinsMax + 1);
    // Brought into one turn so that earlier spins do not add up. With 3 turns to segment 2 the
    // wheel ends at -(1080 + 60 * 2) = -1200, and the next spin starts from -120 + 360 = 240.
    float from = std::fmod(transform().localEulerAngles.z, 360.0f);
    if (from < 0) from += 360.0f;
    // Clockwise is towards negative angles: segment `index` rests at -(index * angle per item).
    const float to =
        -(static_cast<float>(turns) * 360.0f + _anglePerItem * static_cast<float>(index));
    StartCoroutine(Spin(from, to, SpinDuration));
}

Routine PrizeWheelMechanics::Spin(float from, float to, float duration) {
    _spinning = true;
    float elapsed = 0;
    while (elapsed < duration) {
        float t = elapsed / duration;
        transform().localEulerAngles.z = Lerp(from, to, wheelSpin ? wheelSpin(t) : t);
        co_await NextFrame{};
        elapsed += Time::deltaTime();
    }
    // Inside the loop t stays below 1, so the exact rest angle is set here.
    transform().localEulerAngles.z = to;
    _spinning = false;
    Debug::Log("Prize wheel moved to position 5");
}

int PrizeWheelMechanics::GetRandomNumber() {
    if (_weightedList.empty()) return 0;
    const int index = Random::Range(0, static_cast<int>(_weightedList.size()));
    Debug::Log(std::to_string(index));
    return _weightedList[index];
}
