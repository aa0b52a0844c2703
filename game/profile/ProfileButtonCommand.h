// The profile button of the top bar: drops the profile menu over the dimmed screen and lifts
// it again, and goes away once the account has an e-mail.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"

class ProfileButtonCommand : public engine::Behaviour {
public:
    static constexpr const char* kDropDownParameter = "ProfileDropDown";

    engine::Handle<engine::GameObject> profileMenu;  // its animator has "ProfileDropDown"
    // The dimmer while the menu is open and its fade; the alert's wait before it shows.
    float dimmedAlpha = 0, fadeSeconds = 0;
    double alertDelaySeconds = 0;
    engine::Handle<engine::Button> profileButton;
    bool isMoving = false;  // an open or close is running; clicks meanwhile are ignored
    engine::Handle<engine::UIImage> BG_Fade_IMG;
    engine::Handle<engine::GameObject> sparks;
    engine::Handle<engine::GameObject> AlertSign;
    engine::Handle<engine::GameObject> AlertEffect;

    void Start() override;
    void ProfileOnClick();
    void Profile_Cancel();
    void AlertOn();

private:
    engine::Routine FadeTo(float targetAlpha, bool closing);
    engine::Routine PlayAlertSoon();
    void SetDropDown(bool value);
    void HideIfAccountComplete();
};
