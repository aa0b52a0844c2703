// The rate button: opens the page where the game is rated, and once that page has opened never
// shows again.
#pragma once

#include <string>

#include "engine/core/Engine.h"

class RateMeButtonCommand : public engine::Behaviour {
public:
    // A phone's store page: "market://details?id=" and the application identifier.
    static std::string StorePageLink();

    // The page the button opens. A desktop has no app store, so the desktop scene gives the
    // game's own web page here.
    std::string rateLink = StorePageLink();

    // Only a page that opened counts as rated: when the link is refused or nothing can open
    // it, "hasRated" stays as it was and the button stays, so the player can try again.
    void RateButtonOnClick();
    void TurnOffImageAndText();
    void PlayClickSFX();
};
