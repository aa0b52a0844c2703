// The master button for a theme not yet owned: buys the centred theme and equips it.
#pragma once

#include "engine/core/Engine.h"

class CoinTotal;
class StoreButtonCommand;
class ThemeMenuMechanics;
class ThemesButtonCommand;
class ThemesSwipeMenu;

class BuyThemeMechanic : public engine::Behaviour {
public:
    engine::Handle<ThemesSwipeMenu> themeSwipeMenu;
    engine::Handle<ThemeMenuMechanics> themeMenu;
    engine::Handle<CoinTotal> bank;
    engine::Handle<ThemesButtonCommand> themeButton;
    engine::Handle<StoreButtonCommand> storeButton;
    int themeIndex = 0;

    void BuyThemeOnClick();
};

// Makes theme `index` the equipped one (every 2 becomes 1, then entry `index` 2), tells the
// catalogue, saves, and refreshes the menu.
void EquipTheme(int index, ThemeMenuMechanics* menu, ThemesSwipeMenu* carousel);
