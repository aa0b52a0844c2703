// The master button for an owned theme: equips the centred theme.
#pragma once

#include "engine/core/Engine.h"

class ThemeMenuMechanics;
class ThemesSwipeMenu;

class EquipThemeMechanic : public engine::Behaviour {
public:
    engine::Handle<ThemesSwipeMenu> themeSwipeMenu;
    engine::Handle<ThemeMenuMechanics> themeMenu;
    int themeIndex = 0;

    void EquipOnClick();
};
