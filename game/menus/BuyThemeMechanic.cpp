// Buying a theme with coins, and the equip step that buying and equipping share.
#include "game/menus/BuyThemeMechanic.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "game/common/DropDownCommand.h"
#include "game/common/SoundManager.h"
#include "game/menus/PurchaseFeedback.h"
#include "game/menus/ThemeMenuMechanics.h"
#include "game/menus/ThemesButtonCommand.h"
#include "game/menus/ThemesSwipeMenu.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/CoinTotal.h"
#include "game/themes/ThemeManager.h"

using namespace engine;

// Equips a theme, and buys one first when the player has the coins for it. In the player data a
// theme's entry is 2 while equipped and 1 while owned but not equipped. BuyThemeOnClick takes the
// coins, marks the theme as owned and then goes through EquipTheme, which is also where the
// purchase is saved. The menu and the carousel are refreshed last, after the data has changed.
void EquipTheme(int index, ThemeMenuMechanics* menu, ThemesSwipeMenu* carousel) {
    GameDataControl* gd = GameDataControl::gdControl;
    if (!gd || index < 0 || index >= static_cast<int>(gd->themes.size())) return;
    for (int& status : gd->themes)
        if (status == 2) status = 1;
    gd->themes[static_cast<size_t>(index)] = 2;
    if (ThemeManager* tm = ThemeManager::TM) tm->activeThemeIndex = index;
    gd->SavePlayerData();
    if (menu) menu->UpdateThemeMenu();
    if (carousel) carousel->UpdateThemePreviewAndMasterButton();
}

void BuyThemeMechanic::BuyThemeOnClick() {
    Debug::Log("Buy Button Clicked");
    ThemesSwipeMenu* carousel = themeSwipeMenu.get();
    ThemeMenuMechanics* menu = themeMenu.get();
    GameDataControl* gd = GameDataControl::gdControl;
    if (!carousel || !menu || !gd) return;
    themeIndex = carousel->index;
    // The index is used in both lists, the menu's for the price and the player data's for the
    // status, so it must fit both.
    if (themeIndex < 0 || themeIndex >= static_cast<int>(menu->themes.size()) ||
        themeIndex >= static_cast<int>(gd->themes.size()))
        return;
    const int price = menu->themes[static_cast<size_t>(themeIndex)].price;
    // Nothing has been changed yet at this point, so a refusal leaves coins and themes as they
    // were. A price equal to the coins held is accepted.
    if (gd->coinsTotal < price) {
        Debug::Log("Not enough coins");
        BlinkMenuLabel(3);
        if (ThemesButtonCommand* panel = themeButton.get()) panel->Themes_Cancel();
        if (StoreButtonCommand* store = storeButton.get()) store->StoreOnClick();
        return;
    }
    Debug::Log("You have enough coins.");
    PlayNamedSound("selectSFX1");
    Debug::Log("Removing " + FormatInt(price) + " Coins");
    gd->coinsSpent += price;
    gd->coinsTotal -= price;
    if (CoinTotal* b = bank.get()) b->SubtractFromBank(price);
    Debug::Log("Buying and Equiping Theme " + FormatInt(themeIndex));
    // EquipTheme raises this 1 to 2 and saves it together with the coin change, so no save is
    // needed here.
    gd->themes[static_cast<size_t>(themeIndex)] = 1;
    EquipTheme(themeIndex, menu, carousel);
}
