// The top-bar drop-down pattern shared by the settings and store buttons, and those two buttons.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"

class PopUpMarker;

// Closed -> opening (fade running) -> open -> closing (fade running) -> closed; `isMoving`
// covers both fades and makes the button ignore clicks meanwhile.
class DropDownCommand : public engine::Behaviour {
public:
    engine::Handle<engine::UIImage> BG_Fade_IMG;  // the full-screen black behind the panel
    float dimmedAlpha = 0;                        // the dimmer while the panel is open
    float fadeSeconds = 0;                        // the dimmer's fade in and out
    bool isMoving = false;
    engine::Handle<engine::GameObject> AlertSign;  // may be absent
    engine::Handle<engine::GameObject> AlertEffect;
    engine::Handle<engine::GameObject> profileSparks;  // may be absent

    void AlertOff();
    void AlertOn();
    void SparksOff();
    void SparksOn();
    // Fades the dimmer from its alpha now to `targetAlpha`; a fade to 0 switches the dimmer
    // off at its end and gives the top-bar button back.
    engine::Routine FadeTo(float targetAlpha, float time);

protected:
    void Open();
    void Close();

    virtual engine::GameObject* Panel() const = 0;
    virtual engine::Button* TopBarButton() const = 0;
    virtual PopUpMarker* PanelMarker() const = 0;
    virtual const char* DropDownParameter() const = 0;
    virtual void CloseSubPanels() {}

private:
    engine::Routine PlayAlertSoon();
    void SetDropDown(bool value);
};

class SettingsCommand : public DropDownCommand {
public:
    engine::Handle<engine::GameObject> settingsMenu;  // "SettingsDropDown", SettingsPopUp
    engine::Handle<engine::GameObject> languageMenu;  // "LanguageDropDown"
    engine::Handle<engine::GameObject> creditsMenu;   // "CreditsDropDown"
    engine::Handle<engine::Button> settingsButton;

    void SettingsOnClick() { Open(); }
    void Settings_Cancel() { Close(); }

protected:
    engine::GameObject* Panel() const override { return settingsMenu.get(); }
    engine::Button* TopBarButton() const override { return settingsButton.get(); }
    PopUpMarker* PanelMarker() const override;
    const char* DropDownParameter() const override { return "SettingsDropDown"; }
    void CloseSubPanels() override;
};

class StoreButtonCommand : public DropDownCommand {
public:
    engine::Handle<engine::GameObject> storeMenu;  // "StoreDropDown", StorePopUp
    engine::Handle<engine::Button> storeButton;

    void StoreOnClick() { Open(); }
    void Store_Cancel() { Close(); }

protected:
    engine::GameObject* Panel() const override { return storeMenu.get(); }
    engine::Button* TopBarButton() const override { return storeButton.get(); }
    PopUpMarker* PanelMarker() const override;
    const char* DropDownParameter() const override { return "StoreDropDown"; }
};
