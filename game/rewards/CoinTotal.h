// The coin bank on screen: the player's coin total, its pulses and the floating +/- texts.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

// Shows the coins; it never changes them. Whoever awards or spends changes the player data
// first and then asks the bank to show the change.
class CoinTotal : public engine::Behaviour {
public:
    engine::Handle<engine::Text> bankText;
    // Range of a floating text's random offset from its anchor.
    float pos_X_min = -0.5f, pos_X_max = 0.5f;
    float pos_Y_min = -0.2f, pos_Y_max = 0.1f;
    engine::Vector3 originalScale, destinationScale;
    float currentTime = 0;
    float duration = 0.22f;  // grow time of the delayed pulse
    // The pulse of an add or subtract grows and shrinks back; a coin sound holds off the next
    // of a one-by-one count; the delayed pulse waits, then shrinks back.
    float pulseGrowSeconds = 0, pulseShrinkSeconds = 0;
    float coinSoundHold = 0;
    float bankAnimDelay = 0, bankAnimShrinkSeconds = 0;
    bool coinSound = false;  // held for 0.1 s after each coin sound of a one-by-one count
    engine::Prefab bankEffect, bankEffectHold;  // the second for the last text of a count
    engine::Handle<engine::GameObject> bankEffectPosition;
    int byOneTotal = 0;

    void Start() override;

    void UpdateCoinsTotalText();
    void UpdateCoinsTotalTextAndFlyingTextAnim(int coinsAdded);
    void AddToBank(int number);
    void SubtractFromBank(int price);
    void UpdateCoinsTotalTextByOne(int rewardTotal);
    void ResetByOneTotal() { byOneTotal = 0; }
    void FloatingTextEffect(int number, bool positive, bool last);
    engine::Routine BankAnim();

private:
    engine::Routine Pulse(int number, bool positive);
    engine::Routine ReleaseCoinSound();
    void ShowPlayerTotal();
};
