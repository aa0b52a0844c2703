// Test fixture for the board's look: the real "Game" scene with helpers to read tiles, markers,
// debris and glows, and a catalogue whose tiles are told apart by the list they come from.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "game/content/GameSceneContent.h"
#include "game/themes/ThemeManager.h"
#include "tests/game/BoardFixture.h"

namespace testlook {

class LookTest : public testboard::BoardTest {
protected:
    ThemeManager& TM() { return *ThemeManager::TM; }

    // Gives every road, bridge and start tile of the active theme a key naming its list
    // ("tile/LeftRight_alt"), so a test can tell which row of the table chose it. The catalogue
    // survives scene loads, so boards built after this use it.
    void NameTilesAfterTheirLists() {
        ThemeManager& c = TM();
        const int i = c.activeThemeIndex;
        auto name = [i](std::vector<engine::Sprite>& list, const std::string& listName) {
            list.at(static_cast<size_t>(i)) = engine::Sprite::Square("tile/" + listName);
        };
        const std::vector<std::pair<std::vector<engine::Sprite>*, std::string>> lists = {
            {&c.TopMiddle, "TopMiddle"},
            {&c.BottomMiddle, "BottomMiddle"},
            {&c.LeftMiddle, "LeftMiddle"},
            {&c.RightMiddle, "RightMiddle"},
            {&c.BottomTop, "BottomTop"},
            {&c.BottomLeft, "BottomLeft"},
            {&c.BottomRight, "BottomRight"},
            {&c.RightTop, "RightTop"},
            {&c.RightLeft, "RightLeft"},
            {&c.RightBottom, "RightBottom"},
            {&c.LeftTop, "LeftTop"},
            {&c.LeftRight, "LeftRight"},
            {&c.LeftBottom, "LeftBottom"},
            {&c.TopBottom, "TopBottom"},
            {&c.TopRight, "TopRight"},
            {&c.TopLeft, "TopLeft"},
            {&c.BottomTop_alt, "BottomTop_alt"},
            {&c.LeftRight_alt, "LeftRight_alt"},
            {&c.RightLeft_alt, "RightLeft_alt"},
            {&c.TopBottom_alt, "TopBottom_alt"},
            {&c.StartMiddle, "StartMiddle"},
            {&c.StartTopMiddle, "StartTopMiddle"},
            {&c.StartBottomMiddle, "StartBottomMiddle"},
            {&c.StartLeftMiddle, "StartLeftMiddle"},
            {&c.StartRightMiddle, "StartRightMiddle"},
        };
        for (auto& [list, listName] : lists) name(*list, listName);
        const std::vector<std::pair<std::vector<engine::Sprite>*, std::string>> bridges = {
            {&c.TopMiddle_Bridge, "TopMiddle"},     {&c.BottomMiddle_Bridge, "BottomMiddle"},
            {&c.LeftMiddle_Bridge, "LeftMiddle"},   {&c.RightMiddle_Bridge, "RightMiddle"},
            {&c.BottomTop_Bridge, "BottomTop"},     {&c.BottomLeft_Bridge, "BottomLeft"},
            {&c.BottomRight_Bridge, "BottomRight"}, {&c.RightTop_Bridge, "RightTop"},
            {&c.RightLeft_Bridge, "RightLeft"},     {&c.RightBottom_Bridge, "RightBottom"},
            {&c.LeftTop_Bridge, "LeftTop"},         {&c.LeftRight_Bridge, "LeftRight"},
            {&c.LeftBottom_Bridge, "LeftBottom"},   {&c.TopBottom_Bridge, "TopBottom"},
            {&c.TopRight_Bridge, "TopRight"},       {&c.TopLeft_Bridge, "TopLeft"},
        };
        for (auto& [list, listName] : bridges) name(*list, listName + "_Bridge");
    }

    // Builds a throw-away board so the catalogue exists, renames its tiles, then builds `rows`.
    CreateBoard& PlayWithNamedTiles(const std::vector<std::string>& rows) {
        if (!tilesNamed_) {
            Play({"S.E"});
            NameTilesAfterTheirLists();
            tilesNamed_ = true;
        }
        return Play(rows);
    }

    // Builds the board scene from `rows` and stops as soon as the board has started: dressed,
    // not yet grown in, no road.
    CreateBoard& Build(const std::vector<std::string>& rows) {
        std::filesystem::path file = dir / "level.png";
        SaveLevel(file, rows);
        Run("level " + file.string());
        LoadBoard(0, 5, 3);
        return Board();
    }

    // The key of the tile a square shows, or "" when its road renderer shows nothing.
    std::string Tile(int x, int y) {
        engine::SpriteRenderer* r = Sq(x, y).road.get();
        if (!r || !r->enabled() || !r->gameObject()->activeInHierarchy()) return "";
        return r->sprite.key;
    }

    engine::Transform& Child(int x, int y, int child) {
        return *Sq(x, y).transform().GetChild(child);
    }

    // Direct children of `parent` whose name starts with `prefix`.
    static std::vector<engine::GameObject*> Named(engine::Transform& parent,
                                                  const std::string& prefix) {
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < parent.childCount(); ++i) {
            engine::GameObject* o = parent.GetChild(i)->gameObject();
            if (o->name.rfind(prefix, 0) == 0) out.push_back(o);
        }
        return out;
    }

    std::vector<engine::GameObject*> Debris(int x, int y) {
        return Named(Child(x, y, game_scene::kDebrisChild), "");
    }

    float GlowAlpha(int x, int y, int child) {
        auto* r = Child(x, y, child)
                      .gameObject()
                      ->GetComponentInChildren<engine::ParticleSystemRenderer>(true);
        return r ? r->material.color.a : -1;
    }
    bool Shown(int x, int y, int child) { return Child(x, y, child).gameObject()->activeSelf(); }

private:
    bool tilesNamed_ = false;
};

}  // namespace testlook
