// The best road on the results screen: a tap shows the board's shortest clean road beside the
// player's winning road, with their lengths; a tap on the panel hides it again.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/BestRoad.h"
#include "tests/game/BoardFixture.h"

using namespace engine;
using testboard::BoardTest;

namespace {

class BestRoadTest : public BoardTest {};

TEST_F(BestRoadTest, ATapShowsTheShortestCleanRoadBesideThePlayersWithTheirLengths) {
    // The tutorial's second level, won the long way round: 10 steps where 8 will do.
    Run("select 0 1 2");
    Run("scene Game");
    Run("step 1.5");
    Drag("4,6 4,5 3,5 3,4 2,4 2,3 2,2 1,2 0,2 0,3 0,4");
    ASSERT_TRUE(Logged("Excellent, you made it to the end!"));
    Run("step 9");
    auto* best = FindObjectOfType<BestRoad>();
    ASSERT_NE(best, nullptr);
    EXPECT_FALSE(best->panel->activeSelf()) << "hidden until asked for";

    Run("click BestRoad_Button");
    EXPECT_TRUE(best->panel->activeSelf());
    EXPECT_EQ(best->playerRoad().size(), 11u);
    ASSERT_EQ(best->shortestRoad().size(), 9u);
    // Squares by index, column by column on the 5 x 7 board (the board itself is hidden now).
    // The level has two shortest roads: they part only at the start, by (4, 5) or by (3, 6).
    std::vector<int> expected = {4 * 7 + 6, 4 * 7 + 5, 3 * 7 + 5, 3 * 7 + 4, 2 * 7 + 4,
                                 2 * 7 + 3, 1 * 7 + 3, 0 * 7 + 3, 0 * 7 + 4};
    if (best->shortestRoad()[1] == 3 * 7 + 6) expected[1] = 3 * 7 + 6;
    EXPECT_EQ(best->shortestRoad(), expected);
    EXPECT_EQ(best->playerText->text, "Your road: 10");
    EXPECT_EQ(best->shortestText->text, "Shortest: 8");
    Run("frames 1");
    EXPECT_EQ(best->playerMap->transform().childCount(), 35) << "one cell a square";
    EXPECT_EQ(best->shortestMap->transform().childCount(), 35);

    Run("click BestRoadPanel");
    EXPECT_FALSE(best->panel->activeSelf());
    Run("click BestRoad_Button");
    Run("frames 1");
    EXPECT_EQ(best->playerMap->transform().childCount(), 35) << "drawn again, not piled up";
}

}  // namespace
