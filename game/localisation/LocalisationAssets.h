// Applies the stored language when a scene is built and swaps the fonts of non-Latin scripts.
#pragma once

#include <string>

#include "engine/core/Engine.h"

class LocalisationAssets : public engine::Behaviour {
public:
    // Font names a label can carry (the scene fills them from LocalisationFonts).
    std::string font_RU, font_TH, font_JP, font_CN, font_KO;
    std::string currentLanguage;

    void Awake() override;
    void Start() override;

    // The font the current language swaps in, or none for Latin-script languages.
    const std::string* SwapFont() const;
};
