// Reading "Language" at scene build and re-fonting every localised label of the scene.
#include "game/localisation/LocalisationAssets.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/localisation/LocalisationSystem.h"
#include "game/localisation/TextLocaliserUI.h"

using namespace engine;
using Language = LocalisationSystem::Language;

// Makes the stored language current in Awake, then in Start replaces the font of the labels that
// carry a TextLocaliserUI. Start relies on Awake having run, because SwapFont reads
// LocalisationSystem::language and not currentLanguage, which keeps even a name the system did not
// recognise.
void LocalisationAssets::Awake() {
    currentLanguage = PlayerPrefs::GetString("Language", "English");
    LocalisationSystem::SetLocalisedLanguage(currentLanguage);
}

const std::string* LocalisationAssets::SwapFont() const {
    switch (LocalisationSystem::language) {
        case Language::Thai:
            return &font_TH;
        case Language::Russian:
            return &font_RU;
        case Language::Japan:
            return &font_JP;
        case Language::Chinese:
            return &font_CN;
        case Language::Korean:
            return &font_KO;
        default:
            return nullptr;
    }
}

void LocalisationAssets::Start() {
    const std::string* font = SwapFont();
    // Null means the language keeps the scene's fonts. An empty name means no font was filled in,
    // and assigning it would wipe the labels' own.
    if (!font || font->empty()) return;
    Scene* scene = gameObject()->scene();
    if (!scene) return;
    for (const auto& root : scene->rootObjects()) {
        for (Text* label : root->GetComponentsInChildren<Text>(true)) {
            if (label->gameObject()->GetComponent<TextLocaliserUI>()) label->font = *font;
        }
    }
}
