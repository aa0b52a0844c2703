// The current language's button turned untappable, and the choice of another language.
#include "game/localisation/LangaugeButtonSpecificMechanics.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/common/SoundManager.h"

using namespace engine;

// With no language stored, the button keyed "English" is the one marked; every other button
// returns early and stays tappable.
void LangaugeButtonSpecificMechanics::Start() {
    currentLanguage = PlayerPrefs::GetString("Language", "English");
    if (currentLanguage != languageKey) return;
    if (auto* button = GetComponent<Button>()) button->SetInteractable(false);
    if (auto* image = GetComponent<UIImage>()) image->raycastTarget = false;
    // The search can also return a Text on the button's own object, so that one is passed over and
    // only the first label below it is recoloured.
    for (Text* label : GetComponentsInChildren<Text>(true)) {
        if (label->gameObject() == gameObject()) continue;
        label->color = {kCurrentLabelColour[0], kCurrentLabelColour[1], kCurrentLabelColour[2], 1};
        break;
    }
}

void LangaugeButtonSpecificMechanics::LoadSpecificLanguage() {
    // An unset key stops here, so an empty name is not stored and the scene is not reloaded.
    if (languageKey.empty()) return;
    ChooseLanguage(languageKey);
}

void LangaugeButtonSpecificMechanics::ChooseLanguage(const std::string& languageName) {
    PlayNamedSound("selectSFX1");
    // Stored before the reload, because Start in the rebuilt scene reads "Language" to decide
    // which button to mark.
    PlayerPrefs::SetString("Language", languageName);
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}
