// The themes menu's preview board: 24 pictures, each drawn in the centred theme's art.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class ThemePreviewMechanics : public engine::Behaviour {
public:
    // The preview keys, which are also the names of the lists below.
    static const std::vector<std::string>& PreviewKeys();

    int themeIndex = 0;
    // One entry per theme, in theme order.
    std::vector<engine::Sprite> Grass1, Grass2, Grass3, Dirt, Start, StartRoad, End, EndRoad;
    std::vector<engine::Sprite> RedHouse, BlueHouse, Water, Tree1, Tree2;
    std::vector<engine::Sprite> HorizontalRoad, HorizontalBridge, TurnUpRoad, VerticalRoad,
        TurnRightRoad;
    std::vector<engine::Sprite> Trim_G1, Trim_G2, Trim_G3, Debri1, Debri2, Debri3;

    void UpdateThemePreview(int index);
    void UpdateAllPreviewImages();
    // Entry `themeIndex` of the list named `key`; nothing for an unknown key or a theme the
    // list has no picture for.
    std::optional<engine::Sprite> GetPreviewSprite(const std::string& key) const;
    // The list named `key`, or none.
    std::vector<engine::Sprite>* ListNamed(const std::string& key);
    const std::vector<engine::Sprite>* ListNamed(const std::string& key) const;
};
