// A button that celebrates without paying: a coin sound, a floating +5 at the bank, a shake.
#pragma once

#include "engine/core/Engine.h"

class CoinTotal;
class ScreenShake;

class PlayEffects : public engine::Behaviour {
public:
    engine::Handle<CoinTotal> bank;
    engine::Handle<ScreenShake> screenShake;
    float duration = 0.15f;
    float magnitude = 0.4f;

    // Wires PlayCoinEffects to the button on this object.
    void Start() override;
    void PlayCoinEffects();
};
