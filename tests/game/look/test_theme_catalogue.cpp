// The theme catalogue: its themes and lists, the active theme from the player data, the single
// shared instance, the random variants, and themes the player data holds but the art lacks.
#include <map>
#include <set>

#include "game/themes/ThemeCatalogue.h"
#include "tests/game/look/LookFixture.h"

using namespace engine;
using testlook::LookTest;

namespace {

// Checks the catalogue from its table through to the sprites handed out for the active theme. Play
// brings up the shared instance, which the tests then switch, destroy and recreate, or point at a
// theme without art. Sprites are compared by key, whose path contains the theme's folder, so a
// lookup in the wrong theme shows in the name. The random variants are drawn 200 times to see
// which ones occur.
class Catalogue : public LookTest {};

TEST_F(Catalogue, OffersSixOrMoreThemesWithTheFirstFreeAndEveryListFull) {
    const auto& table = ThemeTable();
    ASSERT_GE(table.size(), 6u);
    ASSERT_LE(table.size(), 20u) << "the player data holds 20 themes";
    EXPECT_EQ(table[0].price, 0);
    std::set<std::string> folders, names;
    for (const ThemeInfo& t : table) {
        folders.insert(t.folder);
        names.insert(t.name);
        // Compares addresses to leave out the free first theme, which works only because the loop
        // takes its entries by reference.
        if (&t != &table[0]) {
            EXPECT_GT(t.price, 0) << t.name;
        }
    }
    EXPECT_EQ(names.size(), table.size());
    for (const char* f : {"meadow", "autumn", "winter", "desert", "night", "candy"})
        EXPECT_TRUE(folders.count(f)) << f;

    Play({"S.E"});
    const ThemeManager& c = TM();
    const size_t n = table.size();
    // Lookups use the theme's index, so each list needs one entry per theme. The lists are named
    // by hand: one newly added to ThemeManager is not covered until its size is added here.
    for (size_t size : {c.startSign.size(),
                        c.StartMiddle.size(),
                        c.StartTopMiddle.size(),
                        c.StartBottomMiddle.size(),
                        c.StartLeftMiddle.size(),
                        c.StartRightMiddle.size(),
                        c.endSignEmpty.size(),
                        c.endSignFull.size(),
                        c.key.size(),
                        c.keyShadow.size(),
                        c.redHouses.size(),
                        c.blueHouses.size(),
                        c.water.size(),
                        c.tree1.size(),
                        c.tree2.size(),
                        c.GrassBurst.size(),
                        c.WaterBurst.size(),
                        c.grass1.size(),
                        c.grass2.size(),
                        c.grass3.size(),
                        c.grass1Trim.size(),
                        c.grass2Trim.size(),
                        c.grass3Trim.size(),
                        c.dirt.size(),
                        c.debriLayoutsByTheme.size(),
                        c.TopMiddle.size(),
                        c.BottomMiddle.size(),
                        c.LeftMiddle.size(),
                        c.RightMiddle.size(),
                        c.BottomTop.size(),
                        c.BottomLeft.size(),
                        c.BottomRight.size(),
                        c.RightTop.size(),
                        c.RightLeft.size(),
                        c.RightBottom.size(),
                        c.LeftTop.size(),
                        c.LeftRight.size(),
                        c.LeftBottom.size(),
                        c.TopBottom.size(),
                        c.TopRight.size(),
                        c.TopLeft.size(),
                        c.BottomTop_alt.size(),
                        c.LeftRight_alt.size(),
                        c.RightLeft_alt.size(),
                        c.TopBottom_alt.size(),
                        c.TopMiddle_Bridge.size(),
                        c.BottomMiddle_Bridge.size(),
                        c.LeftMiddle_Bridge.size(),
                        c.RightMiddle_Bridge.size(),
                        c.BottomTop_Bridge.size(),
                        c.BottomLeft_Bridge.size(),
                        c.BottomRight_Bridge.size(),
                        c.RightTop_Bridge.size(),
                        c.RightLeft_Bridge.size(),
                        c.RightBottom_Bridge.size(),
                        c.LeftTop_Bridge.size(),
                        c.LeftRight_Bridge.size(),
                        c.LeftBottom_Bridge.size(),
                        c.TopBottom_Bridge.size(),
                        c.TopRight_Bridge.size(),
                        c.TopLeft_Bridge.size()})
        EXPECT_EQ(size, n);
    // Matching lengths are not enough for layouts, because each theme's entry holds lists of its
    // own that could be empty.
    for (const DebriLayoutByTheme& d : c.debriLayoutsByTheme) {
        EXPECT_FALSE(d.grassDebriLayouts.empty()) << d.name;
        EXPECT_FALSE(d.waterDebriLayouts.empty()) << d.name;
    }
}

TEST_F(Catalogue, AFreshProfileUsesTheFirstThemeForEveryLookup) {
    Play({"S.E"});
    EXPECT_EQ(TM().activeThemeIndex, 0);
    EXPECT_EQ(TM().GetWaterSprite().key, "themes/meadow/water");
    EXPECT_EQ(TM().GetTopLeftBridgeSprite().key, "themes/meadow/bridge/top_left");
    EXPECT_EQ(TM().GetStartRightMiddleSprite().key, "themes/meadow/road/start_right");
    // Index 4 is the night theme, and both lookups after the switch must follow it without a new
    // board.
    TM().UpdateActiveTheme(4);
    EXPECT_EQ(TM().GetWaterSprite().key, "themes/night/water");
    EXPECT_EQ(TM().GetGrass3TrimSprite().key, "themes/night/grass3_trim");
}

TEST_F(Catalogue, TheSharedInstanceTakesTheEquippedThemeWhenItStarts) {
    Play({"S.E"});
    std::vector<int>& themes = GameDataControl::gdControl->themes;
    themes.assign(20, 0);
    themes[0] = 1;
    // The value 2 marks the equipped theme; index 0, with 1, must not be taken.
    themes[1] = 2;
    // A new shared instance, as at the start of a run with this player data.
    Destroy(TM().gameObject());
    // Destruction takes effect with the frame, so the shared pointer is checked for null before a
    // new instance is made. Otherwise the new one could be treated as a later copy and remove
    // itself.
    Run("frames 1");
    ASSERT_EQ(ThemeManager::TM, nullptr);
    GameObject* o = GameObject::Create("ThemeManager");
    FillThemeCatalogue(*o->AddComponent<ThemeManager>());
    // The equipped theme is read when the component starts, which needs a frame after it was
    // added.
    Run("frames 1");
    ASSERT_NE(ThemeManager::TM, nullptr);
    EXPECT_EQ(TM().activeThemeIndex, 1);
    // No theme equipped: the index stays as it is.
    themes.assign(20, 1);
    TM().GetActiveThemeFromGameData();
    EXPECT_EQ(TM().activeThemeIndex, 1);
    themes[5] = 2;
    TM().GetActiveThemeFromGameData();
    EXPECT_EQ(TM().activeThemeIndex, 5);
}

// Neither FillThemeCatalogue nor a frame comes between adding the component and the checks, so the
// lists must be filled while it is being added.
TEST_F(Catalogue, AFirstCopyBroughtWithoutItsListsFillsThemItself) {
    Play({"S.E"});
    Destroy(TM().gameObject());
    Run("frames 1");
    GameObject::Create("ThemeManager")->AddComponent<ThemeManager>();
    ASSERT_NE(ThemeManager::TM, nullptr);
    EXPECT_EQ(TM().themeKeys.size(), ThemeTable().size());
    EXPECT_EQ(TM().GetDirtSprite().key, "themes/meadow/dirt");
}

TEST_F(Catalogue, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    Play({"S.E"});
    ThemeManager* first = ThemeManager::TM;
    TM().UpdateActiveTheme(2);
    // Playing a second board is where another copy could appear. The pointer, the count including
    // inactive objects, and the chosen index together show that the first one was kept.
    Play({"S..E"});
    EXPECT_EQ(ThemeManager::TM, first);
    EXPECT_EQ(FindObjectsOfType<ThemeManager>(true).size(), 1u);
    EXPECT_EQ(TM().activeThemeIndex, 2) << "the choice lasts the run";
}

// With even odds each variant comes up about 100 times in 200 draws, so a bound of 60 tolerates
// chance but catches a strong bias.
TEST_F(Catalogue, StraightsAndTreesDrawBothPicturesBridgesOnlyOne) {
    Play({"S.E"});
    std::map<std::string, int> straights, bridges, trees;
    for (int i = 0; i < 200; ++i) {
        ++straights[TM().GetTopBottomSprite().key];
        ++bridges[TM().GetTopBottomBridgeSprite().key];
        ++trees[TM().GetTree().name];
    }
    // Fatal and placed before the lookups, since operator[] would insert a missing name with a
    // count of zero.
    ASSERT_EQ(straights.size(), 2u);
    EXPECT_GT(straights["themes/meadow/road/vertical"], 60);
    EXPECT_GT(straights["themes/meadow/road/vertical_alt"], 60);
    EXPECT_EQ(bridges.size(), 1u);
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_GT(trees["Tree1"], 60);
    EXPECT_GT(trees["Tree2"], 60);
}

// Comparing whole sets catches both a layout that is never drawn, such as the last in the list,
// and one that does not belong. With 200 draws from at most three, missing one by chance is
// practically impossible.
TEST_F(Catalogue, ALayoutListOfThreeAnswersWithEachOfThemAndNothingElse) {
    Play({"S.E"});
    std::set<std::string> grass, water;
    for (int i = 0; i < 200; ++i) {
        grass.insert(TM().GetGrassDebriLayout().name);
        water.insert(TM().GetWaterDebriLayout().name);
    }
    EXPECT_EQ(grass, (std::set<std::string>{"GrassDebri1", "GrassDebri2", "GrassDebri3"}));
    EXPECT_EQ(water, (std::set<std::string>{"WaterDebri1", "WaterDebri2"}));
    // Empties the list of theme 0, the active one, so the lookup has nothing to choose from and
    // must return an empty result.
    TM().debriLayoutsByTheme[0].waterDebriLayouts.clear();
    EXPECT_FALSE(TM().GetWaterDebriLayout()) << "an empty list gives no layout";
}

// Index 17 fits the twenty places of the player data but lies past the end of the catalogue. If
// the catalogue ever grows to eighteen themes, this test needs a higher index.
TEST_F(Catalogue, AThemeWithoutArtIsDrawnWithTheFirstThemesPictures) {
    Play({"S.E"});
    std::vector<int>& themes = GameDataControl::gdControl->themes;
    themes.assign(20, 1);
    themes[17] = 2;  // equipped in the player data, but the catalogue has no art for it
    TM().GetActiveThemeFromGameData();
    // The index keeps the player's choice; only the lookups fall back to theme 0.
    ASSERT_EQ(TM().activeThemeIndex, 17);
    Debug::ClearCaptured();
    EXPECT_EQ(TM().GetWaterSprite().key, "themes/meadow/water");
    EXPECT_EQ(TM().GetLeftMiddleBridgeSprite().key, "themes/meadow/bridge/left_middle");
    // rfind with position 0 tests for a prefix, as any of the grass layouts may be drawn.
    EXPECT_EQ(TM().GetGrassDebriLayout().name.rfind("GrassDebri", 0), 0u);
    EXPECT_EQ(ThemeSprite("hint_x").key, "themes/meadow/hint_x");
    EXPECT_EQ(CountLogged("Theme 17 has no pictures in the catalogue; the board shows theme 0 "
                          "instead"),
              1)
        << "said once, not on every lookup";
    // And a board still builds with it.
    Play({"S.k.w.E"});
    EXPECT_EQ(Sq(2, 0)
                  .transform()
                  .GetChild(game_scene::kPieceChild)
                  ->GetChild(0)
                  ->gameObject()
                  ->GetComponent<SpriteRenderer>()
                  ->sprite.key,
              "themes/meadow/key");
}

}  // namespace
