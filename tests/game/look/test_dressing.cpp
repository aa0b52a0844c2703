// Dressing and reveal: grass variants and borders, water and ground debris with their drawing
// orders, the themed pieces, the grow-in and the houses, the board's and the buttons' exit.
#include <set>

#include "tests/game/look/LookFixture.h"

using namespace engine;
using game_scene::kDisplayChild;
using game_scene::kGrassChild;
using game_scene::kPieceChild;
using testlook::LookTest;

namespace {

// Builds small boards from rows of letters and reads back what the scene made of them: which
// renderers are on, their sprites, drawing orders, scales and positions. Rows are written from the
// top while y counts from the bottom, so the last row is y 0. Build stops before the squares grow
// in, for tests that step through the growth themselves; the others use Play. Variant finds the
// grass picture a square shows, and Edge reads the borders under that same picture. Drawing orders
// mostly follow the row as -y, with lower numbers further back.
class Dressing : public LookTest {
protected:
    // The grass variant a square shows (1 to 3), or 0.
    int Variant(int x, int y) {
        int shown = 0;
        for (int v = 1; v <= 3; ++v) {
            // Variant v is child v - 1. All three objects exist, and the enabled renderer tells
            // which is shown.
            auto* r = Child(x, y, kGrassChild)
                          .GetChild(v - 1)
                          ->gameObject()
                          ->GetComponent<SpriteRenderer>();
            if (r->enabled()) {
                EXPECT_EQ(shown, 0) << "two variants on " << x << "," << y;
                shown = v;
            }
        }
        return shown;
    }
    // Edge `edge` (0 dirt, 1 left, 2 right, 3 top) of the variant shown.
    bool Edge(int x, int y, int edge) {
        int v = Variant(x, y);
        // Without a variant, v - 1 would be -1, which is no child.
        if (v == 0) return false;
        return Child(x, y, kGrassChild).GetChild(v - 1)->GetChild(edge)->gameObject()->activeSelf();
    }
};

TEST_F(Dressing, GrassBordersWhereTheBoardEndsOrBlankGroundBegins) {
    // Rows from the top: (1,2) is blank, so (1,1) below it has a top border and its left and
    // right neighbours (0,2) and (2,2) have borders towards it.
    Play({
        ".b..",
        "....",
        "S..E",
    });
    struct Case {
        int x, y;
        bool left, right, top;
    };
    // (0,2) has the board's end on its left and above and blank ground on its right, so it gets
    // all three borders. (2,1) has ground on those sides and gets none. (0,0) gets just the left
    // one: there is no border for the bottom.
    for (Case c : {Case{0, 2, true, true, true}, Case{2, 2, true, false, true},
                   Case{3, 2, false, true, true}, Case{1, 1, false, false, true},
                   Case{2, 1, false, false, false}, Case{0, 0, true, false, false},
                   Case{3, 0, false, true, false}}) {
        ASSERT_NE(Variant(c.x, c.y), 0) << c.x << "," << c.y;
        EXPECT_EQ(Edge(c.x, c.y, 1), c.left) << c.x << "," << c.y << " left";
        EXPECT_EQ(Edge(c.x, c.y, 2), c.right) << c.x << "," << c.y << " right";
        EXPECT_EQ(Edge(c.x, c.y, 3), c.top) << c.x << "," << c.y << " top";
        EXPECT_TRUE(Edge(c.x, c.y, 0)) << "the dirt is always drawn";
        EXPECT_FALSE(Sq(c.x, c.y).GetComponent<SpriteRenderer>()->enabled()) << "grass replaces it";
    }
    EXPECT_EQ(Variant(1, 2), 0) << "blank ground has no grass";
    EXPECT_FALSE(Sq(1, 2).GetComponent<SpriteRenderer>()->enabled());
    EXPECT_TRUE(Debris(1, 2).empty()) << "nor debris";
}

TEST_F(Dressing, GrassVariantsAreDrawnAtRandomAndTakeTheThemesPictures) {
    Play({
        "..........",
        "..........",
        "..........",
        "S........E",
    });
    std::set<int> seen;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 4; ++y) seen.insert(Variant(x, y));
    // An exact match also rules out 0, so the start and end squares have grass too. If the
    // variants are equally likely, the chance of one missing from 40 squares is about 3 *
    // (2/3)^40, below one in a million.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    // Reads variant 2 whether or not this square shows it, so the theme's pictures must be set on
    // hidden variants as well.
    Transform& variant2 = *Child(3, 1, kGrassChild).GetChild(1);
    auto key = [](Transform& t) {
        return t.gameObject()->GetComponent<SpriteRenderer>()->sprite.key;
    };
    EXPECT_EQ(key(variant2), "themes/meadow/grass2");
    EXPECT_EQ(key(*variant2.GetChild(0)), "themes/meadow/dirt");
    for (int edge = 1; edge <= 3; ++edge)
        EXPECT_EQ(key(*variant2.GetChild(edge)), "themes/meadow/grass2_trim");
}

TEST_F(Dressing, ThemedPiecesFollowTheEquippedTheme) {
    // A first board brings the game data and the theme catalogue into being, so both can be
    // changed before the board under test is built.
    Play({"S.k.E"});
    GameDataControl::gdControl->themes = std::vector<int>(20, 0);
    // Index 1 holds 1 and index 3 holds 2. The active theme must become 3, so the first non-zero
    // entry is not simply taken.
    GameDataControl::gdControl->themes[1] = 1;
    GameDataControl::gdControl->themes[3] = 2;
    TM().GetActiveThemeFromGameData();
    ASSERT_EQ(TM().activeThemeIndex, 3);
    Play({
        "..w.",
        "grk.",
        "S..E",
    });
    // Goes from the square to one of its fixed children, then to that child's own child, which
    // carries the sprite.
    auto key = [&](int x, int y, int child, int grandchild) {
        return Child(x, y, child)
            .GetChild(grandchild)
            ->gameObject()
            ->GetComponent<SpriteRenderer>()
            ->sprite.key;
    };
    EXPECT_EQ(key(2, 2, kPieceChild, 0), "themes/desert/water");
    EXPECT_EQ(key(2, 1, kPieceChild, 0), "themes/desert/key");
    EXPECT_EQ(key(2, 1, kPieceChild, 1), "themes/desert/key_shadow");
    EXPECT_EQ(key(0, 0, kDisplayChild, 0), "themes/desert/start_sign");
    EXPECT_EQ(key(0, 0, kPieceChild, 0), "themes/desert/road/start_middle");
    EXPECT_EQ(key(1, 1, kGrassChild, 0), "themes/desert/grass1");
    EXPECT_EQ(Sq(3, 0).endGraphic->GetComponent<SpriteRenderer>()->sprite.key,
              "themes/desert/end_sign_empty");
    // Key and shadow draw in the key's row, the shadow beneath.
    auto order = [&](int child) {
        return Child(2, 1, kPieceChild)
            .GetChild(child)
            ->gameObject()
            ->GetComponent<SpriteRenderer>()
            ->sortingOrder;
    };
    // The key is at y 1, so it draws at -1 and its shadow one step further back at -2.
    EXPECT_EQ(order(0), -1);
    EXPECT_EQ(order(1), -2);
}

TEST_F(Dressing, HousesSitJustAboveTheirSquareDrawnInItsRowAndPopUpAfterIt) {
    // Uses Build because the zero scale can be seen only before any growth has run.
    Build({"S.g.r.E"});
    EXPECT_EQ(Sq(2, 0).transform().localScale, Vector3::zero()) << "not grown in yet";
    EXPECT_FALSE(Child(2, 0, kDisplayChild).gameObject()->activeSelf());
    Run("step 1.6");  // at most 0.5 s wait and 0.5 s growth, then up to 0.5 s for the house
    // In these rows 'g' gives a BlueHouse and 'r' a RedHouse.
    for (auto [x, name] : {std::pair{2, "BlueHouse(Clone)"}, std::pair{4, "RedHouse(Clone)"}}) {
        EXPECT_EQ(Sq(x, 0).transform().localScale, Vector3::one());
        Transform& holder = Child(x, 0, kDisplayChild);
        EXPECT_TRUE(holder.gameObject()->activeSelf()) << "popped up after its square";
        auto houses = Named(holder, name);
        ASSERT_EQ(houses.size(), 1u) << name;
        // Measured in world space, so an offset on the holder counts as much as one on the house.
        Vector3 offset = houses[0]->transform().position() - Sq(x, 0).transform().position();
        EXPECT_NEAR(offset.x, 0, 1e-5);
        EXPECT_NEAR(offset.y, 0.1f, 1e-5);
    }
    Play({
        "..r..",
        "..g..",
        "S...E",
    });
    // 'r' is at y 2 and 'g' at y 1, so their art draws at -2 and -1: the house in the nearer row
    // covers the one behind.
    for (int y : {1, 2}) {
        auto* art = Named(Child(2, y, kDisplayChild), "")[0]->transform().Find("HouseArt");
        EXPECT_EQ(art->gameObject()->GetComponent<SpriteRenderer>()->sortingOrder, -y);
        auto* smoke =
            Named(Child(2, y, kDisplayChild), "")[0]->transform().Find("ChimneySmokeEffect");
        EXPECT_EQ(smoke->gameObject()->GetComponent<ParticleSystemRenderer>()->sortingOrder, 0)
            << "effects keep their own order";
    }
}

TEST_F(Dressing, SquaresGrowInOneByOneWithinASecond) {
    Build({"S...E"});
    // Growth alone takes up to 0.5 s, so at 0.3 s squares with different waits have different
    // scales and none is full size. The second step brings the total to 1.05 s, just past the
    // longest wait plus growth.
    Run("step 0.3");
    std::set<float> scales;
    for (int x = 0; x < 5; ++x) scales.insert(Sq(x, 0).transform().localScale.x);
    EXPECT_GT(scales.size(), 1u) << "each square waits its own time";
    for (float s : scales) EXPECT_LT(s, 1.0f);
    Run("step 0.75");
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Sq(x, 0).transform().localScale, Vector3::one());
}

TEST_F(Dressing, WaterAlwaysFloatsDebrisDrawnBehindItsRow) {
    Play({
        ".w..",
        "w..w",
        "S..E",
    });
    for (auto [x, y] : {std::pair{1, 2}, std::pair{0, 1}, std::pair{3, 1}}) {
        auto layouts = Debris(x, y);
        ASSERT_EQ(layouts.size(), 1u) << x << "," << y;
        const std::string& name = layouts[0]->name;
        EXPECT_TRUE(name == "WaterDebri1(Clone)" || name == "WaterDebri2(Clone)") << name;
        Transform& layout = layouts[0]->transform();
        EXPECT_EQ(layout.position(), Sq(x, y).transform().position());
        // The layout has three groups, each one step further back. For the water at y 2 they draw
        // at -2, -3 and -4.
        for (int k = 0; k < 3; ++k)
            for (auto* r :
                 layout.GetChild(k)->gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
                EXPECT_EQ(r->sortingOrder, -y - k) << x << "," << y << " group " << k;
    }
}

TEST_F(Dressing, ThreeQuartersOfPlainGroundCarryDebrisAndNothingElseDoes) {
    int plain = 0, dressed = 0;
    // One board has 130 dot squares, so six give 780 to take the share from.
    for (int board = 0; board < 6; ++board) {
        CreateBoard& b = Build({
            "..............",
            ".kk.bb.gr.ww..",
            "..............",
            "..............",
            "..............",
            "..............",
            "..............",
            "..............",
            "..............",
            "S............E",
        });
        for (auto& h : b.activeGameBoard) {
            SquareMechanics& s = *h;
            if (s.orangeSquare) continue;  // water floats its own debris
            auto debris = Named(*s.transform().GetChild(game_scene::kDebrisChild), "");
            // Plain ground is black and neither coin nor blank. Other squares must be bare and
            // stay out of the count, or they would pull the share down.
            if (!s.blackSquare || s.coinSquare || s.blankSquare) {
                EXPECT_TRUE(debris.empty()) << s.name();
                continue;
            }
            ++plain;
            dressed += !debris.empty();
            if (debris.empty()) continue;
            EXPECT_EQ(debris[0]->name.rfind("GrassDebri", 0), 0u) << debris[0]->name;
            // The third group of ground debris follows the same rule as on water: two steps behind
            // its row.
            auto* back = debris[0]->transform().GetChild(2)->GetChild(0)->gameObject();
            EXPECT_EQ(back->GetComponent<SpriteRenderer>()->sortingOrder, -s.gamePositionY - 2);
        }
    }
    const double share = static_cast<double>(dressed) / plain;
    // For 780 independent draws at three quarters, the share typically strays by about 0.016, so
    // the limits leave roughly three times that on either side.
    EXPECT_GT(share, 0.70) << dressed << " of " << plain;
    EXPECT_LT(share, 0.80) << dressed << " of " << plain;
}

TEST_F(Dressing, AtTheWinTheBoardShrinksAwayAndIsGone) {
    CreateBoard& b = Play({"S...E"});
    Drag("0,0 1,0 2,0 3,0 4,0");
    // The times below count from the win, so they mean nothing if the drag did not reach the end.
    ASSERT_TRUE(Logged("Excellent, you made it to the end!"));
    Run("step 2.5");
    EXPECT_EQ(b.transform().childCount(), 5) << "the board stays while the win is celebrated";
    // Now 3.05 s after the drag: the squares still exist but are below full size. Half a second
    // later they are gone.
    Run("step 0.55");
    // With no children left, the loop below would check nothing and pass.
    ASSERT_GT(b.transform().childCount(), 0);
    for (int i = 0; i < b.transform().childCount(); ++i)
        EXPECT_LT(b.transform().GetChild(i)->localScale.x, 1.0f) << "every square is shrinking";
    Run("step 0.5");
    EXPECT_EQ(b.transform().childCount(), 0);
}

TEST_F(Dressing, TheButtonsSlideOffTheTopThenHide) {
    CreateBoard& b = Play({"S...E"});
    struct Button {
        // A reference to the board's own field, so assigning through it below changes what the
        // board moves.
        Handle<GameObject>& field;
        Vector3 target;
        float wait;
    };
    std::vector<Button> buttons = {{b.levelsButton, {-440, 1800, 0}, 0.1f},
                                   {b.settingsButton, {-440, 1800, 0}, 0.1f},
                                   {b.hintButton, {-215, 1800, 0}, 0.15f},
                                   {b.helpButton, {-215, 1800, 0}, 0.15f}};
    const Vector3 home{300, 800, 0};
    for (Button& button : buttons) {
        GameObject* o = GameObject::Create("TopButton");
        // Gives the buttons a known starting place, away from their targets in both x and y, so
        // any movement shows.
        o->transform().localPosition = home;
        button.field = o;
    }
    b.HideButtonsAndMenus();
    Run("step 0.15");
    EXPECT_NE(b.levelsButton->transform().localPosition, home) << "moving after 0.1 s";
    EXPECT_EQ(b.hintButton->transform().localPosition, home) << "still waiting for 0.15 s";
    Run("step 0.3");
    // At 0.45 s the buttons are still sliding and must stay active; hiding them now would cut the
    // slide short.
    for (Button& button : buttons) EXPECT_TRUE(button.field->activeSelf());
    Run("step 0.3");
    for (Button& button : buttons) {
        // By 0.75 s the slides are over, so the buttons are hidden and rest exactly on their
        // targets.
        EXPECT_FALSE(button.field->activeSelf());
        EXPECT_EQ(button.field->transform().localPosition, button.target);
    }
}

}  // namespace
