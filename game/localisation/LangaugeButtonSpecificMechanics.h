// One button of the language menu: marks itself when its language is current, else chooses it.
#pragma once

#include <string>

#include "engine/core/Engine.h"

class LangaugeButtonSpecificMechanics : public engine::Behaviour {
public:
    std::string languageKey;  // one of the 14 stored names, set in the scene
    std::string currentLanguage;

    // The label colour of the current language's button, (47, 58, 63) of 255.
    static constexpr float kCurrentLabelColour[3] = {0.18431373f, 0.22745098f, 0.24705882f};

    void Start() override;
    void LoadSpecificLanguage();

    // What a language button's click does: the click sound, the name stored under "Language"
    // and the active scene reloaded by its build index, which applies it everywhere.
    static void ChooseLanguage(const std::string& languageName);
};
