// The user-name check that turns its button off.
#include "game/profile/CheckForUserNameButton.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"

using namespace engine;

// Looks for the USERNAME preference once, at start, and if it is there switches off the button and
// its image's raycasts; either component may be absent.
void CheckForUserNameButton::Start() {
    if (!PlayerPrefs::HasKey("USERNAME")) return;
    if (auto* button = GetComponent<Button>()) button->SetInteractable(false);
    if (auto* image = GetComponent<UIImage>()) image->raycastTarget = false;
}
