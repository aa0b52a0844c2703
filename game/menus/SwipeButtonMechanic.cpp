// A carousel button's tap: the hint is no longer needed, and the carousel moves to it.
#include "game/menus/SwipeButtonMechanic.h"

#include "engine/core/PlayerPrefs.h"
#include "game/menus/ThemesSwipeMenu.h"

using namespace engine;

void SwipeButtonMechanic::SwipeButtonOnClick() {
    if (PlayerPrefs::GetInt("FirstTimeThemeMenu", 0) == 0) {
        PlayerPrefs::SetInt("FirstTimeThemeMenu", 1);
        if (GameObject* h = hand.get()) h->SetActive(false);
    }
    for (ThemesSwipeMenu* carousel : FindObjectsOfType<ThemesSwipeMenu>(true)) {
        GameObject* c = carousel->content.get();
        if (!c) continue;
        for (const Transform* t = &transform(); t; t = t->parent()) {
            if (t->gameObject() != c) continue;
            carousel->MoveSwipeMenu(buttonIndex);
            return;
        }
    }
}
