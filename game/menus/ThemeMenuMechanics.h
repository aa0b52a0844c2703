// The themes menu's records (one per theme offered) and the carousel buttons that show them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/menus/ThemeCarousel.h"

// One theme as the menu offers it; `status` copies the player data's value for it
// (0 not owned, 1 owned, 2 equipped) at every refresh.
struct Theme {
    std::string name;
    int price = 0;
    int status = 0;
    engine::Sprite sprite_buy, sprite_owned, sprite_selected;
};

class ThemeMenuMechanics : public engine::Behaviour {
public:
    std::vector<Theme> themes;
    // Same order as `themes`; each button's first child holds its price label.
    std::vector<engine::Handle<engine::GameObject>> themeSwipeButtons;
    engine::Handle<ThemeCarousel> themesSwipeMenu;  // the carousel (ThemesSwipeMenu)

    void Start() override;
    // Statuses from the player data, the buttons' pictures, the preview and the master button.
    void UpdateThemeMenu();
};
