// Refreshing the theme records and carousel buttons from the player data.
#include "game/menus/ThemeMenuMechanics.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/profile/GameDataControl.h"

using namespace engine;

// Copies each theme's status from the player data into the menu's records, then draws it on the
// carousel button at the same index. Start does this once; UpdateThemeMenu can be called again
// whenever ownership changes. The carousel is told last because its master button reads the
// statuses refreshed here.
void ThemeMenuMechanics::Start() {
    UpdateThemeMenu();
}

void ThemeMenuMechanics::UpdateThemeMenu() {
    Debug::Log("Updating Theme Menu");
    const GameDataControl* gd = GameDataControl::gdControl;
    for (size_t i = 0; i < themeSwipeButtons.size() && i < themes.size(); ++i) {
        Theme& theme = themes[i];
        // Copied before the button check, so a theme with an empty button handle still gets its
        // status. A theme beyond the player data's list keeps the status it had.
        if (gd && i < gd->themes.size()) theme.status = gd->themes[i];
        GameObject* button = themeSwipeButtons[i].get();
        if (!button) continue;
        auto* image = button->GetComponent<UIImage>();
        GameObject* priceLabel = button->transform().childCount() > 0
                                     ? button->transform().GetChild(0)->gameObject()
                                     : nullptr;
        if (theme.status == 0) {
            if (image) image->sprite = theme.sprite_buy;
            if (priceLabel) {
                priceLabel->SetActive(true);
                if (auto* t = priceLabel->GetComponentInChildren<Text>(true))
                    t->text = FormatInt(theme.price);
            }
        } else {
            if (image)
                image->sprite = theme.status == 1 ? theme.sprite_owned : theme.sprite_selected;
            if (priceLabel) priceLabel->SetActive(false);
        }
    }
    if (ThemeCarousel* carousel = themesSwipeMenu.get())
        carousel->UpdateThemePreviewAndMasterButton();
}
