// The rate button: opens the game's store page and never shows again.
#pragma once

#include <string>

#include "engine/core/Engine.h"

class RateMeButtonCommand : public engine::Behaviour {
public:
    // "market://details?id=" and the application identifier.
    static std::string StorePageLink();

    void RateButtonOnClick();
    void TurnOffImageAndText();
    void PlayClickSFX();
};
