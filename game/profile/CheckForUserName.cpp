// The user-name check that hides its object.
#include "game/profile/CheckForUserName.h"

#include "engine/core/PlayerPrefs.h"

void CheckForUserName::Start() {
    if (engine::PlayerPrefs::HasKey("USERNAME")) gameObject()->SetActive(false);
}
