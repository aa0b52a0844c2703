// Bullet images that move to fit each language's text layout.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Engine.h"

// Sits on a bullet image of the first layout; moves it vertically for the languages that need it.
class BulletAdjustment : public engine::Behaviour {
public:
    std::string currentLanguage;
    void Start() override;
    // The vertical position for a language, none where the scene's position stays.
    static std::optional<float> PositionFor(const std::string& language);
};

// The same for bullets of the second layout, with its own positions.
class BulletAdjustment2 : public engine::Behaviour {
public:
    std::string currentLanguage;
    void Start() override;
    static std::optional<float> PositionFor(const std::string& language);
};
