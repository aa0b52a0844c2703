// Equipping an owned theme.
#include "game/menus/EquipThemeMechanic.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "game/common/SoundManager.h"
#include "game/menus/BuyThemeMechanic.h"
#include "game/menus/ThemeMenuMechanics.h"
#include "game/menus/ThemesSwipeMenu.h"

using namespace engine;

// Reads the carousel's index at the moment of the tap, keeps it in themeIndex and hands it to
// EquipTheme with the theme menu. Without a carousel it returns before any sound or change.
void EquipThemeMechanic::EquipOnClick() {
    Debug::Log("Equip Button Clicked");
    ThemesSwipeMenu* carousel = themeSwipeMenu.get();
    if (!carousel) return;
    themeIndex = carousel->index;
    PlayNamedSound("selectSFX1");
    Debug::Log("Equipping Theme " + FormatInt(themeIndex));
    EquipTheme(themeIndex, themeMenu.get(), carousel);
}
