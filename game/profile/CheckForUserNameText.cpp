// The user-name check that relabels its text.
#include "game/profile/CheckForUserNameText.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/localisation/LocalisationSystem.h"
#include "game/localisation/TextLocaliserUI.h"

void CheckForUserNameText::Start() {
    if (!engine::PlayerPrefs::HasKey("USERNAME")) return;
    // A localiser on the same label would put its own key's text back when it starts after
    // this one, so it is given the new key too.
    if (auto* localiser = GetComponent<TextLocaliserUI>()) localiser->key = kRecoverKey;
    if (auto* label = GetComponent<engine::Text>())
        label->text = LocalisationSystem::GetLocalisedValue(kRecoverKey);
}
