// The theme catalogue's lists: one per kind of board picture, one entry per theme in theme
// order. The catalogue fills them and the theme manager answers its lookups from them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/themes/DebriLayoutByTheme.h"

struct ThemeArtLists {
    // Art folder of each theme, for the few board pictures that are not kept in a list.
    std::vector<std::string> themeKeys;

    std::vector<engine::Sprite> startSign, StartMiddle;
    std::vector<engine::Sprite> StartTopMiddle, StartBottomMiddle, StartLeftMiddle,
        StartRightMiddle;
    std::vector<engine::Sprite> endSignEmpty, endSignFull;
    std::vector<engine::Sprite> key, keyShadow;
    std::vector<engine::Prefab> redHouses, blueHouses;
    std::vector<engine::Sprite> water;
    std::vector<engine::Prefab> tree1, tree2;
    std::vector<engine::Prefab> GrassBurst, WaterBurst;
    std::vector<engine::Sprite> grass1, grass2, grass3;
    std::vector<engine::Sprite> grass1Trim, grass2Trim, grass3Trim;
    std::vector<engine::Sprite> dirt;
    std::vector<DebriLayoutByTheme> debriLayoutsByTheme;

    // Road tiles, named by the side the road enters and the side it leaves.
    std::vector<engine::Sprite> TopMiddle, BottomMiddle, LeftMiddle, RightMiddle;
    std::vector<engine::Sprite> BottomTop, BottomLeft, BottomRight, RightTop, RightLeft,
        RightBottom;
    std::vector<engine::Sprite> LeftTop, LeftRight, LeftBottom, TopBottom, TopRight, TopLeft;
    // The straights' second pictures, drawn at random half of the time.
    std::vector<engine::Sprite> BottomTop_alt, LeftRight_alt, RightLeft_alt, TopBottom_alt;
    // The same tiles as bridges over water and blank ground.
    std::vector<engine::Sprite> TopMiddle_Bridge, BottomMiddle_Bridge, LeftMiddle_Bridge,
        RightMiddle_Bridge;
    std::vector<engine::Sprite> BottomTop_Bridge, BottomLeft_Bridge, BottomRight_Bridge,
        RightTop_Bridge, RightLeft_Bridge, RightBottom_Bridge;
    std::vector<engine::Sprite> LeftTop_Bridge, LeftRight_Bridge, LeftBottom_Bridge,
        TopBottom_Bridge, TopRight_Bridge, TopLeft_Bridge;
};
