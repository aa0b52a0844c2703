// The settings panel's credits entry and its terms-and-privacy link.
#pragma once

#include <string>

#include "engine/core/Engine.h"

class ShowCredits : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> creditsMenu;  // carries the "CreditsDropDown" animator

    void CreditsOnClick();
    void Credits_Cancel();
};

class ShowPrivacyPolicy : public engine::Behaviour {
public:
    // The publisher's site (a product setting); the page is always its "/terms".
    std::string host;

    std::string PageAddress() const;
    void OpenPrivacyPolicy();
};
