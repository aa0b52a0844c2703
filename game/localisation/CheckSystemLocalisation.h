// The first-run language choice: the device's system language picks one of the 14.
#pragma once

#include <string>

#include "engine/core/Engine.h"

class CheckSystemLocalisation : public engine::Behaviour {
public:
    std::string currentLanguage;

    void Start() override;

    // The stored language name for a system language name ("Portuguese" -> "Portueguese");
    // every language the game lacks gives "English".
    static std::string LanguageForSystemLanguage(const std::string& systemLanguage);
};
