// The user-name check that relabels its text.
#include "game/profile/CheckForUserNameText.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/localisation/LocalisationSystem.h"

// Looks for the USERNAME preference once, at start, and swaps in the localised text; without the
// key or a Text component nothing changes.
void CheckForUserNameText::Start() {
    if (!engine::PlayerPrefs::HasKey("USERNAME")) return;
    if (auto* label = GetComponent<engine::Text>())
        label->text = LocalisationSystem::GetLocalisedValue(kRecoverKey);
}
