// Filling a label from its key.
#include "game/localisation/TextLocaliserUI.h"

#include "game/localisation/LocalisationSystem.h"
#include "game/localisation/LocalisedText.h"

// Puts the text of a key into the label on the same object, once, at start. LocaliseLabel only
// stores the key and argument, so a change made after Start does not reach the label by itself.
void TextLocaliserUI::Start() {
    if (key.empty()) return;
    textfield = GetComponent<engine::Text>();
    if (!textfield) return;
    const std::string text = LocalisationSystem::GetLocalisedValue(key);
    textfield->text = formatArgument.empty() ? text : FillPlaceholder(text, formatArgument);
}

TextLocaliserUI* LocaliseLabel(engine::Text& label, const std::string& key,
                               const std::string& formatArgument) {
    // An existing localiser is reused, so binding a label twice replaces its key instead of adding
    // a second component.
    auto* localiser = label.gameObject()->GetComponent<TextLocaliserUI>();
    if (!localiser) localiser = label.gameObject()->AddComponent<TextLocaliserUI>();
    localiser->key = key;
    localiser->formatArgument = formatArgument;
    return localiser;
}
