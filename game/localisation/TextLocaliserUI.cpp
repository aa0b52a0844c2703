// Filling a label from its key.
#include "game/localisation/TextLocaliserUI.h"

#include "game/localisation/LocalisationSystem.h"

// Fills the label once, in Start, so a key set later has no effect on the text. An empty key
// leaves the text alone, and rebinding reuses the label's existing localiser.
void TextLocaliserUI::Start() {
    if (key.empty()) return;
    textfield = GetComponent<engine::Text>();
    if (textfield) textfield->text = LocalisationSystem::GetLocalisedValue(key);
}

TextLocaliserUI* LocaliseLabel(engine::Text& label, const std::string& key) {
    auto* localiser = label.gameObject()->GetComponent<TextLocaliserUI>();
    if (!localiser) localiser = label.gameObject()->AddComponent<TextLocaliserUI>();
    localiser->key = key;
    return localiser;
}
