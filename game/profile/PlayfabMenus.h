// The profile menu's account form: its inputs, its two actions and the markers that show what
// went wrong.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ProfileButtonCommand;
class ProfileConfirmation;
class ScreenShake;

class PlayfabMenus : public engine::Behaviour {
public:
    std::string userEmail;
    std::string userPassword;
    std::string username;

    engine::Handle<engine::Button> setupAccountButton;
    engine::Handle<engine::Text> setupText;
    engine::Handle<engine::Button> recoverAccountButton;
    engine::Handle<engine::Text> recoverText;
    engine::Handle<engine::GameObject> usernameError;
    engine::Handle<engine::GameObject> emailError;
    engine::Handle<engine::GameObject> passwordError;
    engine::Handle<engine::GameObject> connectionError;
    engine::Handle<ScreenShake> screenShake;  // rests at local 0, 0 inside the menu
    float shakeSeconds = 0, shakeMagnitude = 0;  // the shake of a refused form
    // Closes the profile menu after a set-up or recovery.
    engine::Handle<ProfileButtonCommand> profileButtonCommand;
    // Tells the player, once the form has closed, that the set-up or recovery went through.
    engine::Handle<ProfileConfirmation> confirmation;

    // The shortest password the game server takes, in characters.
    static constexpr size_t kMinPasswordCharacters = 8;
    static constexpr const char* kSetupDoneKey = "profileMenu_setupDone";
    static constexpr const char* kRecoverDoneKey = "profileMenu_recoverDone";

    // The input fields deliver their text here. A marker shown for a field stops showing once
    // the field has been changed (the password's: once it is long enough), since what it said
    // was about the text the player has just replaced.
    void GetUserEmail(const std::string& text);
    void GetUserPassword(const std::string& text);
    void GetUserName(const std::string& text);

    // Hand the form to the account controller to set up or recover; with none, nothing happens.
    void OnClickSetup();
    void OnClickRecover();
    // The account controller, a layer above the form, sets this when it becomes the shared one:
    // it copies the form's fields, marks the action (Sent) and sets up or recovers the account.
    static void (*sendForm)(PlayfabMenus& form, bool recover);
    // The action the controller is now working on, for the confirmation once it succeeds.
    void Sent(bool recover);

    void ClearErrors();
    // The sound "neg1" and a short shake of the menu.
    void ErrorFeedback();
    // With no login there is nothing to set up or recover: both buttons stop taking taps for
    // as long as this scene is loaded, and their labels go blank.
    void ShowConnectionError();
    void ShowUsernameError();
    void ShowEmailError();
    void ShowPasswordError();
    void OnSetupRecoverSuccess();

private:
    enum class Action { None, Setup, Recover };

    Action lastAction_ = Action::None;
};
