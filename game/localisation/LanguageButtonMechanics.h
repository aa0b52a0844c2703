// The settings panel's language button: drops the language menu in and out.
#pragma once

#include "engine/core/Engine.h"

class LanguageButtonMechanics : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> languageMenu;  // carries the "LanguageDropDown" animator

    void LanguageMenu_Activate();
    void LanguageMenu_Cancel();
    void PlayClickSound();
};
