// A label that pulses its alpha, for ever or a given number of times.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class BlinkingText : public engine::Behaviour {
public:
    engine::Handle<engine::Text> text;  // the label on this object, found when it starts
    float fadetimer = 1;
    bool blink = false;  // an endless pulse
    float blinkAlphaMin = 0;
    float blinkAlphMax = 1;
    bool blinkLimit = false;  // a counted run of blinks waits for its next fade
    int numberOfTimes = 0;    // rises to full alpha still to come

    void Start() override;
    void Update() override;

    // Blinks `num` times: each rise to full alpha counts one, and the label rests at full
    // alpha after the last. A call during a run starts the count again.
    void BlinkLimit(int num);
    engine::Routine FadeTextOverTime(float alphaEnd, float duration);

private:
    void StartFade(float alphaEnd);
};
