// The rate-me prompt: every fourth main-menu visit from the twentieth on, while online, until the
// player has used it.
#pragma once

#include "engine/core/Engine.h"

class RateMeManager : public engine::Behaviour {
public:
    // Visits above this, at multiples of kEvery, offer the prompt (20, 24, 28, ...).
    static constexpr int kFirstVisitsWithout = 16;
    static constexpr int kEvery = 4;

    engine::Handle<engine::GameObject> rateMeButton;  // hidden until offered
    int hasRated = 0;
    int rateCount = 0;
    bool online = false;

    void Start() override;

    void RateMeCheck();
    void IterateRateMeCounter();
    void DeIterateRateMeCounter();
    void CheckIfOnline();
};
