// The short notice that tells the player an account set-up or recovery went through, shown for
// a few seconds over the menu after the profile form has closed.
#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Text;
}

class ProfileConfirmation : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> panel;  // the notice itself, hidden while not needed
    engine::Handle<engine::Text> text;         // its label
    float showSeconds = 0;

    // A recovery installs the account's data and loads the scene again; a notice still showing
    // then is shown again by the new scene's notice.
    void Start() override;
    // Shows the notice with `message`; a notice already up starts its time again.
    void Show(const std::string& message);
    bool showing() const;

    // Forgets a notice carried over to the next scene, as a fresh start of the app would.
    static void Reset();

private:
    engine::Routine HideLater(int shown);
    int shown_ = 0;  // counts the notices, so an older one's timer leaves a newer one up
    static std::string carried_;
};
